// Measures the program's own overhead against bare baselines; prints one table.
// Arguments name the measures to run (cpu disk video clock startup results filelist
// repeat history); none runs them all.
#include "perfmeasures.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    // measureSpreadAgainstBare() starts this same executable with --child-bare-cpu and reads its
    // standard output as one number, so this branch prints the score alone, and it ends before
    // QApplication so that no GUI start-up is part of that process.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--child-bare-cpu")) {
        std::printf("%.0f\n", bareCpuScore());
        return 0;
    }

    QApplication application(argc, argv);
    const QStringList wanted = application.arguments().mid(1);
    // Names match exactly, and one that matches nothing selects nothing. Progress goes to stderr,
    // which keeps the table on stdout free of it.
    const auto run = [&](const char *name) {
        const bool chosen = wanted.isEmpty() || wanted.contains(QLatin1String(name));
        if (chosen)
            std::fprintf(stderr, "tkw_perf: measuring %s\n", name);
        return chosen;
    };
    const auto add = [](std::vector<Measure> &to, const std::vector<Measure> &more) {
        to.insert(to.end(), more.begin(), more.end());
    };

    std::vector<Measure> measures;
    if (run("cpu"))
        measures.push_back(measureCpuLoop());
    if (run("disk"))
        add(measures, measureDiskCycles());
    if (run("video"))
        measures.push_back(measureVideoPass());
    if (run("clock"))
        measures.push_back(measureClock());
    if (run("startup"))
        add(measures, measureStartUp());
    if (run("results"))
        add(measures, measureShowResults());
    if (run("filelist"))
        add(measures, measureFileList());
    if (run("history"))
        add(measures, measureHistory(TKW_EXECUTABLE));
    if (run("compare"))
        add(measures, measureCompare());
    // Both rows start the program as child processes, and the second alone makes 7 rounds of 5
    // pairs, or 70 processes.
    if (run("repeat")) {
        measures.push_back(measureRepeatability());
        measures.push_back(measureSpreadAgainstBare());
    }
    // Read after the measures, so the averages include the load they made. The first three fields
    // are kept: "0.52 0.40 0.31 1/234 5678" gives "0.52 0.40 0.31".
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    loadAverage.open(QIODevice::ReadOnly);
    std::printf("platform: %s, load average at the end: %s\n",
                qPrintable(QApplication::platformName()),
                loadAverage.readLine().split(' ').mid(0, 3).join(' ').constData());
    printReport(measures);
    return 0;
}
