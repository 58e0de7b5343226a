/*
 * Repeats a measurement until its scores agree. The loop appends each score and then asks for the
 * interquartile range over the median; both are taken from sorted copies, so the caller's list
 * keeps the order of the runs.
 */
#include "repeatedscore.h"

#include "core/runwarnings.h"

#include <algorithm>
#include <cmath>

namespace {
// The quantile of sorted values, linear between neighbouring values.
double quantile(const QList<qint64> &sorted, double p)
{
    // For the scores 100, 102, 110 and p = 0.75 the position is 1.5, halfway between 102 and 110,
    // giving 106; p = 0.25 gives 101, so the spread is 5 / 102, about 4.9 percent.
    const double at = p * double(sorted.size() - 1);
    const qsizetype below = qsizetype(std::floor(at));
    const qsizetype above = std::min(below + 1, sorted.size() - 1);
    return double(sorted.at(below)) +
           (at - double(below)) * double(sorted.at(above) - sorted.at(below));
}
} // namespace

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
    if (runs.size() < 2 || median <= 0)
        return 0;
    std::sort(runs.begin(), runs.end());
    return 100 * (quantile(runs, 0.75) - quantile(runs, 0.25)) / double(median);
}

RepeatEnd repeatUntilSettled(const std::function<bool(qint64 &score)> &run, QList<qint64> &runs)
{
    while (runs.size() < AutoRepeat::Maximum) {
        qint64 score = 0;
        if (!run(score))
            return RepeatEnd::Failed;
        runs << score;
        if (runs.size() >= AutoRepeat::Minimum &&
            spreadPercent(runs) <= WarningLimits::SettledSpreadPercent)
            return RepeatEnd::Settled;
    }
    return RepeatEnd::Unsettled;
}
