#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Whether a score is this machine's usual, against its last kept runs of the same test.
namespace VerdictLimits {
// The runs looked at, and how many of them are needed to say anything.
constexpr int Runs = 10;
constexpr int Minimum = 5;
// A departure is larger than this share of the usual score, and than twice the spread.
constexpr double SmallestDeparturePercent = 5;
} // namespace VerdictLimits

enum class Usual { Unknown, Usual, Higher, Lower };

struct Verdict
{
    Usual kind = Usual::Unknown;
    qint64 baselineMedian = 0;
    int baselineCount = 0;
    int percent = 0; // the departure from the median, rounded
};

// baseline: the medians of the kept runs, newest first, at most VerdictLimits::Runs.
Verdict usualVerdict(qint64 score, const QList<qint64> &baseline);
// "unknown", "usual", "higher" or "lower", as the JSON says it.
QString verdictName(Usual kind);
// "31 % below this machine's usual 2,210,000 (10 runs)"; empty unless higher or lower.
QString departureText(const Verdict &verdict);
