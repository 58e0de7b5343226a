/*
 * Carries out the run-history menu commands on the history window and on the context's store,
 * which may be null: then nothing counts as kept and the toggle does nothing.
 */
#include "historycommands.h"

#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "history/runhistory.h"
#include "platform/history/historystore.h"
#include "platform/ui/dialogservice.h"

void showRunHistory(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    RunHistory &window = findOrOpen<RunHistory>(*owner, Counting::Loaded,
                                                [&] { return new RunHistory(context, owner); });
    window.reload();
    window.show();
    window.raise();
    window.activateWindow();
}

bool keepingHistory(AppContext &context)
{
    return context.platform.history && context.platform.history->keeping();
}

void toggleKeepHistory(AppContext &context)
{
    HistoryStore *history = context.platform.history;
    if (!history)
        return;
    QString error;
    // Asks for the opposite of the present state; error holds the text shown when the store
    // refuses.
    if (!history->setKeeping(!history->keeping(), error))
        context.platform.dialogs.message(error, MsgIcon::Exclamation,
                                         QStringLiteral("Keep Run History"));
}
