/*
 * Turns a kept run back into the bytes of a benchmark file, in memory, and sends them through the
 * ordinary file loader, so both ways of loading share one path.
 */
#include "keptload.h"

#include "core/appcontext.h"
#include "platform/history/historystore.h"
#include "platform/ui/dialogservice.h"
#include "records/benchmarkfile.h"
#include "results/showresults.h"

bool loadKeptRun(AppContext &context, qint64 id, ResultSet set)
{
    HistoryStore *history = context.platform.history;
    DialogService &dialogs = context.platform.dialogs;
    QString error;
    const std::optional<KeptRun> run = history ? history->run(id, error) : std::nullopt;
    // With no history store the error stays empty too, so that case gets the same message as a run
    // that was deleted meanwhile.
    if (!run) {
        dialogs.beep();
        dialogs.message(error.isEmpty() ? QStringLiteral("The run is no longer in the history.")
                                        : error,
                        MsgIcon::Exclamation, QStringLiteral("Run History"));
        return false;
    }
    // A test the run lacks keeps the score 0.
    double scores[3] = {0, 0, 0};
    static const char *const Tests[] = {"cpu", "disk", "video"};
    for (int i = 0; i < 3; ++i) {
        if (const KeptTest *test = run->test(QLatin1String(Tests[i])))
            scores[i] = double(test->median);
    }
    const QByteArray bytes =
        benchmarkFileBytes(scores, run->information, run->driveLetter, run->notes);
    // The titles by which the file dialog chooses the set a load fills.
    context.windows.fileDialog().setTitle(
        set == CURRENT ? QStringLiteral("Load") : QStringLiteral("Load Reference computer"));
    // The set is not passed here: the dialog title set above carries it, so the title must come
    // first.
    if (!loadBenchmarkBytes(context, QStringLiteral("history:%1").arg(id), bytes))
        return false;
    showResults(context);
    if (set == CURRENT)
        context.state.currentLoaded = 1;
    return true;
}
