/*
 * Condenses repeated integer scores into their middle run and the width of their middle half
 * relative to it.
 */
#include "runstatistics.h"

#include <algorithm>
#include <cmath>

// Needs a non-empty list in ascending order and p from 0 to 1.
double quantile(const QList<qint64> &sorted, double p)
{
    // The position may fall between two indexes: for 10, 20, 30, 40 and p = 0.25 it is 0.75, which
    // gives 10 + 0.75 * 10 = 17.5.
    const double at = p * double(sorted.size() - 1);
    const qsizetype below = qsizetype(std::floor(at));
    // At p = 1 the last value has no upper neighbour, so it serves as its own.
    const qsizetype above = std::min(below + 1, sorted.size() - 1);
    return double(sorted.at(below)) +
           (at - double(below)) * double(sorted.at(above) - sorted.at(below));
}

qint64 medianScore(QList<qint64> runs)
{
    if (runs.isEmpty())
        return 0;
    std::sort(runs.begin(), runs.end());
    return runs.at((runs.size() - 1) / 2);
}

double spreadPercent(QList<qint64> runs)
{
    const qint64 median = medianScore(runs);
    // A median of zero must not reach the division below.
    if (runs.size() < 2 || median <= 0)
        return 0;
    std::sort(runs.begin(), runs.end());
    return 100 * (quantile(runs, 0.75) - quantile(runs, 0.25)) / double(median);
}
