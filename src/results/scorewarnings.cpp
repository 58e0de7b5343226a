#include "scorewarnings.h"

#include "resultstexts.h"

namespace {
QStringList warningsOf(const BenchResults &results, int group, int set)
{
    if (set != CURRENT)
        return {};
    if (group != TotalGroup)
        return results.currentWarnings[group];
    QStringList all;
    for (const QStringList &warnings : results.currentWarnings) {
        for (const QString &warning : warnings) {
            if (!all.contains(warning))
                all << warning;
        }
    }
    return all;
}

QString afterLineBreaks(const QStringList &lines)
{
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

QString warningsDescription(const BenchResults &results)
{
    QStringList lines;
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
