// Measures the program's own overhead against bare baselines; prints one table.
#include "perfmeasures.h"

#include <QString>

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode.startsWith(QLatin1String("--child-")))
        return startUpChild(mode, argc, argv);

    std::vector<Measure> measures;
    measures.push_back(measureClock());
    for (const Measure &m : measureStartUp(argv[0]))
        measures.push_back(m);
    printReport(measures);
    return 0;
}
