/*
 * Turns the warnings and departures kept for the current set into text for tooltips and screen
 * readers. The public functions first settle which groups count, by hasResult() or multiple(),
 * then gather their lines and join them in afterLineBreaks(). Where tests share a warning under
 * one heading, labelledWarnings() merges their names.
 */
#include "scorewarnings.h"

#include "resultstexts.h"

#include <algorithm>
#include <utility>

namespace {
// Each warning once, after the names of the tests it is for: "CPU, DISK: ...".
QStringList labelledWarnings(const BenchResults &results, const QList<int> &groups)
{
    QList<std::pair<QString, QStringList>> warnings;
    for (int group : groups) {
        for (const QString &warning : results.currentWarnings[group]) {
            // Matched by text and kept in order of first appearance: CPU with "a" and DISK with
            // "a" and "b" give "CPU, DISK: a", then "DISK: b".
            auto found = std::find_if(warnings.begin(), warnings.end(),
                                      [&](const auto &seen) { return seen.first == warning; });
            if (found == warnings.end())
                warnings.append({warning, {groupName(group)}});
            else
                found->second << groupName(group);
        }
    }
    QStringList lines;
    for (const auto &[warning, tests] : warnings)
        lines << tests.join(QStringLiteral(", ")) + QStringLiteral(": ") + warning;
    return lines;
}

QStringList warningsOf(const BenchResults &results, int group, int set)
{
    if (set != CURRENT)
        return {};
    if (group != TotalGroup)
        return results.currentWarnings[group];
    // No check for results here: barWarnings() has already found TOTAL drawn, which takes all
    // three.
    return labelledWarnings(results, {0, 1, 2});
}

QString afterLineBreaks(const QStringList &lines)
{
    // The break leads each line, so the text can directly follow a tip; no lines give an empty
    // string.
    QString text;
    for (const QString &line : lines)
        text += QLatin1Char('\n') + line;
    return text;
}
} // namespace

QString barWarnings(const BenchResults &results, int group, int set)
{
    if (!hasResult(results, group, set))
        return QString();
    QStringList lines = warningsOf(results, group, set);
    if (set == CURRENT && group != TotalGroup && !results.currentDeparture[group].isEmpty())
        lines << results.currentDeparture[group];
    return afterLineBreaks(lines);
}

QString overallWarnings(const BenchResults &results)
{
    QList<int> common;
    for (int group = 0; group < TotalGroup; ++group) {
        // Tests whether there is a multiple, not its value.
        if (multiple(results, group, CURRENT))
            common << group;
    }
    return afterLineBreaks(labelledWarnings(results, common));
}

QString warningsDescription(const BenchResults &results)
{
    QStringList lines;
    // Stops before TOTAL, whose warnings would only repeat those of its tests.
    for (int group = 0; group < TotalGroup; ++group) {
        if (!hasResult(results, group, CURRENT))
            continue;
        for (const QString &warning : results.currentWarnings[group])
            lines << groupName(group) + QStringLiteral(": ") + warning;
        if (!results.currentDeparture[group].isEmpty())
            lines << groupName(group) + QStringLiteral(": ") + results.currentDeparture[group];
    }
    return afterLineBreaks(lines);
}
