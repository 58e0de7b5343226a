/*
 * Lists the three tests with what is needed to run each and find its score, and sums up measured
 * runs by extremes and by shared warnings.
 */
#include "measuredrun.h"

#include "bench/cputest.h"
#include "bench/disktest.h"
#include "bench/videotest.h"
#include "core/benchresults.h"

#include <algorithm>

// The score functions return a pointer into the BenchResults they are given, so it is valid only
// as long as that object.
const TestKind TestKinds[3] = {
    {"cpu", "CPU", CpuGroup, cpuTest, [](BenchResults &r) { return &r.cpu[CURRENT]; }},
    {"video", "VIDEO", VideoGroup, videoTest, [](BenchResults &r) { return &r.video[CURRENT]; }},
    {"disk", "DISK", DiskGroup, diskTest, [](BenchResults &r) { return &r.disk[CURRENT]; }},
};

// Needs at least one counted run, as max does: with none, the end iterator would be dereferenced.
qint64 Measured::min() const
{
    return *std::min_element(runs.begin(), runs.end());
}

qint64 Measured::max() const
{
    return *std::max_element(runs.begin(), runs.end());
}

QList<std::pair<QString, QList<const TestKind *>>> distinctWarnings(const QList<Measured> &results)
{
    QList<std::pair<QString, QList<const TestKind *>>> warnings;
    for (const Measured &m : results) {
        for (const QString &text : m.warnings) {
            // Texts must match exactly. If CPU has A and B and VIDEO has A, the result is A with
            // both tests, then B with CPU.
            auto found = std::find_if(warnings.begin(), warnings.end(),
                                      [&](const auto &warning) { return warning.first == text; });
            if (found == warnings.end())
                warnings.append({text, {m.kind}});
            else
                found->second << m.kind;
        }
    }
    return warnings;
}
