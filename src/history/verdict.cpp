#include "verdict.h"

#include "core/runstatistics.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

Verdict usualVerdict(qint64 score, const QList<qint64> &baseline)
{
    Verdict verdict;
    QList<qint64> sorted = baseline.mid(0, VerdictLimits::Runs);
    verdict.baselineCount = int(sorted.size());
    if (sorted.size() < VerdictLimits::Minimum)
        return verdict;
    std::sort(sorted.begin(), sorted.end());
    // The lower middle run for an even count, as a repeated test's score is: a score
    // some run measured.
    const qint64 median = sorted.at((sorted.size() - 1) / 2);
    verdict.baselineMedian = median;
    const double q1 = quantile(sorted, 0.25);
    const double q3 = quantile(sorted, 0.75);
    const double iqr = q3 - q1;
    const double difference = double(score - median);
    verdict.percent =
        median > 0 ? int(std::lround(100 * std::abs(difference) / double(median))) : 0;
    const double spread = median > 0 ? 100 * iqr / double(median) : 0;
    const double smallest =
        std::max(VerdictLimits::SmallestDeparturePercent, 2 * spread) * double(median) / 100;
    // Both: outside the fences of the history's own scatter, and farther from the middle
    // than a run-to-run wobble; one alone flags too often on a tight or a noisy history.
    const bool outside = double(score) < q1 - 1.5 * iqr || double(score) > q3 + 1.5 * iqr;
    if (median > 0 && outside && std::abs(difference) > smallest)
        verdict.kind = difference > 0 ? Usual::Higher : Usual::Lower;
    else
        verdict.kind = Usual::Usual;
    return verdict;
}

QString verdictName(Usual kind)
{
    switch (kind) {
    case Usual::Usual:
        return QStringLiteral("usual");
    case Usual::Higher:
        return QStringLiteral("higher");
    case Usual::Lower:
        return QStringLiteral("lower");
    case Usual::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString departureText(const Verdict &verdict)
{
    if (verdict.kind != Usual::Higher && verdict.kind != Usual::Lower)
        return QString();
    return QStringLiteral("%1 % %2 this machine's usual %3 (%4 runs)")
        .arg(verdict.percent)
        .arg(verdict.kind == Usual::Higher ? QStringLiteral("above") : QStringLiteral("below"))
        .arg(QLocale(QLocale::English).toString(verdict.baselineMedian))
        .arg(verdict.baselineCount);
}
