#include "resultstexts.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {
const QLocale &grouping()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

QString setName(const BenchResults &results, int set)
{
    const QString &name = results.computerName[set];
    return name.isEmpty() ? QStringLiteral("None") : name;
}

QString setLabel(const BenchResults &results, int set)
{
    return set == CURRENT ? setName(results, set) + QStringLiteral(" (Current)")
                          : setName(results, set);
}

QString exactScore(double score)
{
    return grouping().toString(score, 'f', QLocale::FloatingPointShortest);
}

// Four significant digits, without trailing zeros: 3,333 or 0.0003.
QString ratioText(double ratio)
{
    const int decimals = std::max(0, 3 - int(std::floor(std::log10(ratio))));
    QString text = grouping().toString(ratio, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}
} // namespace

double totalOf(const BenchResults &results, int set)
{
    return std::floor((results.cpu[set] + results.disk[set] + results.video[set]) / 3);
}

int resultCount(const BenchResults &results, int set)
{
    return int(results.cpu[set] > NoResult) + int(results.disk[set] > NoResult) +
           int(results.video[set] > NoResult);
}

QString groupName(int group)
{
    static const QString names[4] = {QStringLiteral("CPU"), QStringLiteral("DISK"),
                                     QStringLiteral("VIDEO"), QStringLiteral("TOTAL")};
    return names[group];
}

double groupScore(const BenchResults &results, int group, int set)
{
    const double *scores[4] = {results.cpu, results.disk, results.video, results.total};
    return scores[group][set];
}

bool hasResult(const BenchResults &results, int group, int set)
{
    return group == TotalGroup ? results.validCount[set] == 3
                               : groupScore(results, group, set) > NoResult;
}

QString barTip(const BenchResults &results, int group, int set)
{
    const double score = groupScore(results, group, set);
    QString tip = groupName(group) + QLatin1Char('\n') + setLabel(results, set) +
                  QLatin1Char('\n') + exactScore(score);
    const int other = set == CURRENT ? REFERENCE : CURRENT;
    const double ratio = score / groupScore(results, group, other);
    if (hasResult(results, group, other) && std::isfinite(ratio) && ratio > 0)
        tip += QLatin1Char('\n') + ratioText(ratio) + QStringLiteral(" \u00d7 ") +
               setName(results, other);
    return tip;
}

QString resultsDescription(const BenchResults &results)
{
    QStringList lines;
    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            if (hasResult(results, group, set)) {
                lines << groupName(group) + QStringLiteral(", ") + setLabel(results, set) +
                             QStringLiteral(": ") + exactScore(groupScore(results, group, set));
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}
