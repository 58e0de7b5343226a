/*
 * Derives from one set's scores and runs its total, whether a group counts as a result, and its
 * longest run list.
 */
#include "comparisonset.h"

#include "results/resultstexts.h"

#include <algorithm>
#include <cmath>

double ComparisonSet::score(int group) const
{
    if (group < TotalGroup)
        return scores[size_t(group)];
    // Rounds the mean down: 301, 300 and 301 give 300.
    return std::floor((scores[0] + scores[1] + scores[2]) / 3);
}

bool ComparisonSet::hasResult(int group) const
{
    if (group < TotalGroup)
        return scores[size_t(group)] > NoResult;
    return std::all_of(scores.begin(), scores.end(), [](double s) { return s > NoResult; });
}

qsizetype ComparisonSet::runCount() const
{
    qsizetype most = 0;
    for (const QList<double> &testRuns : runs)
        most = std::max(most, testRuns.size());
    return most;
}
