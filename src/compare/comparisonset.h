#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One computer of a comparison: its score per test and, where it carries them, the runs
// each score is the median of. A benchmark file gives scores only; the JSON of a repeated
// scripted run gives the runs too, and so will a kept run of the history.
struct ComparisonSet
{
    enum class Source { BenchmarkFile, RunOutput, History };

    QString name;   // the computer; empty when its file names none
    QString source; // where it came from, as shown: a file name, or "history:ID"
    Source kind = Source::BenchmarkFile;
    std::array<double, 3> scores{}; // CPU, DISK, VIDEO; 2 or less is no result
    // Per test the runs in the order measured; empty where only the score is known.
    std::array<QList<double>, 3> runs;
    QStringList information; // the thirteen information lines
    QString notes;
    QString drive;
    QString timestamp;
    QStringList conditions; // one "what: value" line each
    QStringList warnings;

    // The score of a group (0 CPU, 1 DISK, 2 VIDEO, 3 TOTAL); TOTAL is derived as the
    // results model derives it.
    double score(int group) const;
    bool hasResult(int group) const;
    // The most runs any test of the set carries.
    qsizetype runCount() const;
};

// At most this many sets are compared at once.
constexpr int MaxComparisonSets = 8;
