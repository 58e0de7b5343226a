/*
 * Prints a table with one row per measure to standard output and judges each value against its
 * goal.
 */
#include "perfreport.h"

#include <cmath>
#include <cstdio>

namespace {
// Large counts in whole units, small costs with three decimals.
int decimals(double value)
{
    // The sign does not count: 999.5 prints as 999.500 and 1000 as 1000.
    return std::abs(value) >= 1000 ? 0 : 3;
}
} // namespace

void printReport(const std::vector<Measure> &measures)
{
    std::printf("%-34s %14s %14s %8s %8s  %s\n", "measure", "program", "baseline", "ratio", "goal",
                "met");
    for (const Measure &m : measures) {
        // The first case that applies wins. A baseline of 0 leaves ours as the value, so nothing
        // is divided by zero.
        const double value = m.absolute       ? m.ours
                             : m.difference   ? m.ours - m.baseline
                             : m.ratio != 0   ? m.ratio
                             : m.baseline > 0 ? m.ours / m.baseline
                                              : m.ours;
        const bool met = m.higherIsBetter ? value >= m.goal : value <= m.goal;
        std::printf("%-34s %14.*f %14.*f %8.3f %7s%.4g  %s   (%s)\n", qPrintable(m.name),
                    decimals(m.ours), m.ours, decimals(m.baseline), m.baseline, value,
                    m.higherIsBetter ? ">=" : "<=", m.goal, met ? "yes" : "NO", qPrintable(m.unit));
    }
}
