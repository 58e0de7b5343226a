/*
 * Turns a run kept in the platform's history into a comparison set. The returned function holds
 * the history pointer itself, so the history must outlive it. The ID is parsed and looked up
 * before the set is touched, so a failed load leaves the set as it was.
 */
#include "keptrunsets.h"

#include "platform/history/historystore.h"
#include "platform/platform.h"

HistorySetLoader keptRunSets(Platform &platform)
{
    HistoryStore *history = platform.history;
    if (!history)
        return noHistorySets;
    return [history](const QString &id, ComparisonSet &set, QString &error) {
        bool number = false;
        const qint64 wanted = id.toLongLong(&number);
        const std::optional<KeptRun> run =
            number && wanted > 0 ? history->run(wanted, error) : std::nullopt;
        if (!run) {
            // A message the lookup left in error is kept. IDs such as "abc", "0" or "-3" skip the
            // lookup, and this general text covers them if error is still empty.
            if (error.isEmpty())
                error = QStringLiteral("There is no run %1 in the run history.").arg(id);
            return false;
        }
        set.name = run->computerName;
        static const char *const Tests[] = {"cpu", "disk", "video"};
        for (int i = 0; i < 3; ++i) {
            const KeptTest *test = run->test(QLatin1String(Tests[i]));
            if (!test)
                continue;
            set.scores[size_t(i)] = double(test->median);
            for (qint64 score : test->runs)
                set.runs[size_t(i)] << double(score);
            for (const QString &warning : test->warnings)
                set.warnings << QString::fromLatin1(Tests[i]).toUpper() + QStringLiteral(": ") +
                                    warning;
        }
        set.information = run->information;
        set.notes = run->notes;
        set.drive = run->driveLetter;
        set.timestamp = run->time.toString(Qt::ISODate);
        return true;
    };
}
