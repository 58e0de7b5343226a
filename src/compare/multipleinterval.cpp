/*
 * Works out how far the ratio of two sets' scores can be told from chance. uncertaintyOf sorts a
 * pair by its run counts, and bootstrapMultiples goes on only for an Interval pair: it redraws the
 * runs of both sides, takes medians and ratios again and reads the limits near the two ends of the
 * ratios. One generator with a fixed seed feeds all draws, so the order of tests and sides in that
 * loop is part of the result. differenceVerdict puts a multiple and its interval into words.
 */
#include "multipleinterval.h"

#include "results/resultstexts.h"

#include <algorithm>
#include <cmath>

namespace {
// splitmix64: a few operations a draw and the same sequence on every machine; the
// standard library's distributions are free to differ between implementations.
class Draws
{
public:
    explicit Draws(quint64 seed) : m_state(seed) {}

    // A whole number below n, by the multiply-shift rule (no modulo bias worth a byte here).
    qsizetype below(qsizetype n)
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // The upper 64 bits of the 128-bit product are floor(z * n / 2^64), which stays below n:
        // with n = 5 and z = 2^63 the result is 2.
        return qsizetype((static_cast<unsigned __int128>(z) * quint64(n)) >> 64);
    }

private:
    quint64 m_state;
};

constexpr quint64 Seed = 0x746B7762656E6368ULL; // "tkwbench"

bool sampled(const QList<double> &runs)
{
    return runs.size() >= 2;
}

// One resample of a test's median: its runs drawn with replacement, or its exact score.
double resampledMedian(const SampledScores &set, int test, Draws &draws, QList<double> &scratch)
{
    // A test without runs takes no draws, so its exact score is the same in every resample. The
    // caller's scratch list is reused to spare an allocation per median.
    const QList<double> &runs = set.runs[size_t(test)];
    if (!sampled(runs))
        return set.scores[size_t(test)];
    scratch.resize(runs.size());
    for (double &value : scratch)
        value = runs[draws.below(runs.size())];
    const auto middle = scratch.begin() + (scratch.size() - 1) / 2;
    std::nth_element(scratch.begin(), middle, scratch.end());
    return *middle;
}

bool hasAll(const SampledScores &set)
{
    return std::all_of(set.scores.begin(), set.scores.end(),
                       [](double score) { return score > NoResult; });
}

// The mean is cut to a whole number: 100, 101 and 101 sum to 302 and give 100, not 100.67.
double totalOf(const std::array<double, 3> &medians)
{
    return std::floor((medians[0] + medians[1] + medians[2]) / 3);
}
} // namespace

// Takes its own copy of the list because nth_element reorders it. Runs of 9, 3, 7 and 5 give index
// (4 - 1) / 2 = 1 and so 5. resampledMedian must use the same index, or the interval would belong
// to another kind of median.
double lowerMedian(QList<double> runs)
{
    if (runs.isEmpty())
        return 0;
    const auto middle = runs.begin() + (runs.size() - 1) / 2;
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

Uncertainty uncertaintyOf(const SampledScores &base, const SampledScores &other)
{
    bool anySampled = false;
    for (const SampledScores *set : {&base, &other}) {
        for (const QList<double> &runs : set->runs) {
            // A single run in one test of either set decides for the whole pair, however many runs
            // the other tests have.
            if (runs.size() == 1)
                return Uncertainty::OneRunEach;
            anySampled = anySampled || sampled(runs);
        }
    }
    return anySampled ? Uncertainty::Interval : Uncertainty::Exact;
}

std::array<std::optional<MultipleInterval>, 4>
bootstrapMultiples(const SampledScores &base, const SampledScores &other, int resamples)
{
    std::array<std::optional<MultipleInterval>, 4> intervals;
    if (uncertaintyOf(base, other) != Uncertainty::Interval || resamples < 1)
        return intervals;
    // Only a multiple with runs on at least one side has anything to resample.
    bool present[4];
    bool anySampled = false;
    for (int test = 0; test < TotalGroup; ++test) {
        const bool sampledTest =
            sampled(base.runs[size_t(test)]) || sampled(other.runs[size_t(test)]);
        present[test] = sampledTest && base.scores[size_t(test)] > NoResult &&
                        other.scores[size_t(test)] > NoResult;
        anySampled = anySampled || sampledTest;
    }
    // One sampled test is enough to make the total vary, but all six scores must be results.
    present[TotalGroup] = anySampled && hasAll(base) && hasAll(other);

    std::array<QList<double>, 4> ratios;
    for (QList<double> &group : ratios)
        group.reserve(resamples);
    Draws draws(Seed);
    QList<double> scratch;
    std::array<double, 3> baseMedians{}, otherMedians{};
    for (int resample = 0; resample < resamples; ++resample) {
        for (int test = 0; test < TotalGroup; ++test) {
            // Both medians are taken even where present[test] is false, since the total needs the
            // exact tests too: with only CPU sampled, DISK and VIDEO enter it with their scores.
            baseMedians[size_t(test)] = resampledMedian(base, test, draws, scratch);
            otherMedians[size_t(test)] = resampledMedian(other, test, draws, scratch);
            if (present[test])
                ratios[size_t(test)].append(otherMedians[size_t(test)] / baseMedians[size_t(test)]);
        }
        if (present[TotalGroup])
            ratios[TotalGroup].append(totalOf(otherMedians) / totalOf(baseMedians));
    }
    // The 2.5th and the 97.5th percentile, taken the same distance in from either end.
    const qsizetype cut = resamples / 40;
    for (int group = 0; group < 4; ++group) {
        QList<double> &values = ratios[size_t(group)];
        if (!present[group] || values.isEmpty())
            continue;
        std::nth_element(values.begin(), values.begin() + cut, values.end());
        // Read before the second nth_element, which may move this value elsewhere.
        const double low = values[cut];
        const qsizetype top = values.size() - 1 - cut;
        std::nth_element(values.begin(), values.begin() + top, values.end());
        const double high = values[top];
        if (std::isfinite(low) && std::isfinite(high) && low > 0)
            intervals[size_t(group)] = MultipleInterval{low, high};
    }
    return intervals;
}

QString differenceVerdict(double multiple, const std::optional<MultipleInterval> &interval)
{
    if (!interval)
        return QString();
    // The ends count as inside. 1.10 with 0.98–1.20 is unclear because of the interval, 1.015 with
    // 1.01–1.02 because the change is too small; 1.50 with 1.47–1.53 gets no verdict.
    const bool holdsOne = interval->low <= 1 && 1 <= interval->high;
    if (holdsOne || std::abs(multiple - 1) < 0.02)
        return QStringLiteral("no clear difference");
    return QString();
}
