/*
 * Repeats a measurement until its spread is small enough, the maximum is reached or a run fails;
 * scores already in the list count toward both limits.
 */
#include "repeatedscore.h"

#include "core/runwarnings.h"

#include <algorithm>
#include <cmath>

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
