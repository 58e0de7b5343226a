/*
 * Turns the benchmark scores of the current and the reference computer into the ratios and texts
 * shown to the user. Ratios start in multiple, which yields nothing unless both computers have a
 * usable score for the group. The overall mean, the list of common tests, the tips and the
 * description all build on it, so they agree on which groups count. Nothing here changes the
 * results, and no order of calls is needed.
 */
#include "resultstexts.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
const QLocale &grouping()
{
    // A fixed locale keeps commas for thousands and a point for decimals, whatever the user's
    // system settings are.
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

int otherSet(int set)
{
    return set == CURRENT ? REFERENCE : CURRENT;
}

QString timesOther(const BenchResults &results, double ratio, int set)
{
    return ratioText(ratio) + QStringLiteral(" \u00d7 ") + setName(results, otherSet(set));
}
} // namespace

QString scoreText(double score)
{
    // Prints the fewest digits that still give back the same double: 1234.5 becomes 1,234.5 and
    // 1200 becomes 1,200.
    return grouping().toString(score, 'f', QLocale::FloatingPointShortest);
}

double totalOf(const BenchResults &results, int set)
{
    // The divisor stays 3 even when a group has no result, and the mean is rounded down: 100, 101
    // and 103 give 101.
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
    // The order must match the names in groupName, since the same index, 0 to 3 and unchecked, is
    // used for both.
    const double *scores[4] = {results.cpu, results.disk, results.video, results.total};
    return scores[group][set];
}

bool hasResult(const BenchResults &results, int group, int set)
{
    // A total counts only when all three groups are valid, as one made from fewer would not
    // compare with a full one.
    return group == TotalGroup ? results.validCount[set] == 3
                               : groupScore(results, group, set) > NoResult;
}

std::optional<double> multiple(const BenchResults &results, int group, int set)
{
    const int other = otherSet(set);
    if (!hasResult(results, group, set) || !hasResult(results, group, other))
        return std::nullopt;
    // The set asked for is the dividend, so scores of 200 and 50 give 4 for one set and 0.25 for
    // the other.
    const double ratio = groupScore(results, group, set) / groupScore(results, group, other);
    if (!std::isfinite(ratio) || ratio <= 0)
        return std::nullopt;
    return ratio;
}

std::optional<double> overallMultiple(const BenchResults &results)
{
    // A mean of logarithms, so that no product of large multiples overflows.
    double logSum = 0;
    int count = 0;
    for (int group = 0; group < TotalGroup; ++group) {
        if (const std::optional<double> ratio = multiple(results, group, CURRENT)) {
            logSum += std::log(*ratio);
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // The geometric mean of the groups that have a ratio: 2 and 8 alone give 4. Groups without one
    // enter neither the sum nor the count.
    return std::exp(logSum / count);
}

QString commonTests(const BenchResults &results)
{
    QStringList names;
    for (int group = 0; group < TotalGroup; ++group) {
        if (multiple(results, group, CURRENT))
            names << groupName(group);
    }
    return names.join(QStringLiteral(", "));
}

QString ratioText(double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return QStringLiteral("\u2013");
    // Rounded first, so that 999.7 counts its digits as the 1,000 it becomes.
    const QString scientific = QString::number(ratio, 'e', 2);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    // The exponent text carries a sign and padding, such as +01; as a number it prints plainly.
    const int exponent = scientific.mid(e + 1).toInt();
    const double rounded = scientific.toDouble();
    // Beyond 10^15 either way the digits are past reading: 1.23e18, 4.56e-17.
    if (rounded > 1e15 || rounded < 1e-15)
        return scientific.left(e) + QLatin1Char('e') + QString::number(exponent);
    // Keeps three significant digits: 12.345 has exponent 1 and prints as 12.3, 0.04567 has
    // exponent -2 and prints as 0.0457, and 12345 prints as 12,300.
    return grouping().toString(rounded, 'f', std::max(0, 2 - exponent));
}

QString barTip(const BenchResults &results, int group, int set)
{
    QString tip = groupName(group) + QLatin1Char('\n') + setLabel(results, set) +
                  QLatin1Char('\n') + scoreText(groupScore(results, group, set));
    if (const std::optional<double> ratio = multiple(results, group, set))
        tip += QLatin1Char('\n') + timesOther(results, *ratio, set);
    return tip;
}

QString overallTip(const BenchResults &results)
{
    const std::optional<double> ratio = overallMultiple(results);
    if (!ratio)
        return QString();
    return QStringLiteral("OVERALL\nGeometric mean of ") + commonTests(results) +
           QLatin1Char('\n') + timesOther(results, *ratio, CURRENT);
}

QString resultsDescription(const BenchResults &results, bool withOverall)
{
    QStringList lines;
    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            if (hasResult(results, group, set)) {
                QString line = groupName(group) + QStringLiteral(", ") + setLabel(results, set) +
                               QStringLiteral(": ") + scoreText(groupScore(results, group, set));
                if (const std::optional<double> ratio = multiple(results, group, set))
                    line += QStringLiteral(", ") + timesOther(results, *ratio, set);
                lines << line;
            }
        }
    }
    // An overall ratio means at least one group passed multiple, so the list of common tests is
    // not empty here.
    if (withOverall && overallMultiple(results)) {
        lines << QStringLiteral("OVERALL, geometric mean of ") + commonTests(results) +
                     QStringLiteral(": ") + timesOther(results, *overallMultiple(results), CURRENT);
    }
    return lines.join(QLatin1Char('\n'));
}
