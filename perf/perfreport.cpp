#include "perfreport.h"

#include <cstdio>

void printReport(const std::vector<Measure> &measures)
{
    std::printf("%-34s %14s %14s %8s %8s  %s\n", "measure", "program", "baseline", "ratio",
                "goal", "met");
    for (const Measure &m : measures) {
        const double value = m.baseline > 0 ? m.ours / m.baseline : m.ours;
        const bool met = m.higherIsBetter ? value >= m.goal : value <= m.goal;
        std::printf("%-34s %14.6g %14.6g %8.3f %7s%.4g  %s   (%s)\n", qPrintable(m.name), m.ours,
                    m.baseline, value, m.higherIsBetter ? ">=" : "<=", m.goal,
                    met ? "yes" : "NO", qPrintable(m.unit));
    }
}
