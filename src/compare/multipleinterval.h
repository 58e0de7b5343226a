#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The 95 % interval of a multiple, as multiples.
struct MultipleInterval
{
    double low;
    double high;
};

// What the bootstrap works on of one set: per test (CPU, DISK, VIDEO) its score and the
// runs it is the median of. A test without runs counts as exact (a benchmark file's
// scores, the 486's 300 above all); one run is no sample of anything.
struct SampledScores
{
    std::array<double, 3> scores{};
    std::array<QList<double>, 3> runs;
};

constexpr int BootstrapResamples = 10000;

// What the runs allow to be said of the multiples of two sets.
enum class Uncertainty {
    Exact,     // neither set carries runs: the multiple is all there is
    Interval,  // an interval for every multiple both sets have
    OneRunEach // a set stands on a single run of a test: no interval
};
Uncertainty uncertaintyOf(const SampledScores &base, const SampledScores &other);

// The 95 % intervals of other's multiples of base, per group (0 CPU, 1 DISK, 2 VIDEO,
// 3 TOTAL): a percentile bootstrap of the ratio of medians, each set's runs of a test
// resampled with replacement, resamples times from one fixed seed, so that every call
// gives the same bytes. TOTAL's resamples are the totals of the resampled medians. None
// where the multiple does not exist or uncertaintyOf is not Interval.
std::array<std::optional<MultipleInterval>, 4>
bootstrapMultiples(const SampledScores &base, const SampledScores &other,
                   int resamples = BootstrapResamples);

// The verdict on a multiple with its interval: "no clear difference" where the interval
// holds 1× or the change is under 2 %; empty otherwise and without an interval.
QString differenceVerdict(double multiple, const std::optional<MultipleInterval> &interval);

// The median as the scores take it: the middle run, for an even count the lower of the two
// middle ones.
double lowerMedian(QList<double> runs);
