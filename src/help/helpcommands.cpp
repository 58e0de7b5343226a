#include "app/commandwiring.h"
#include "app/tkwbench.h"
#include "help_frame.h"
#include "helpmessages.h"
#include "platform/dialogservice.h"

#include <QAction>

namespace {
// There is never more than one help window; a closed one is only waiting to be destroyed.
void showHelpFrame(TKWBench &app)
{
    DialogService &dialogs = app.platform().dialogs;
    dialogs.setHourglass(true);
    Help_Frame *frame = nullptr;
    for (Help_Frame *open : app.findChildren<Help_Frame *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible())
            frame = open;
    }
    if (!frame)
        frame = new Help_Frame(dialogs, &app);
    frame->show();
    frame->raise();
    frame->activateWindow();
    dialogs.setHourglass(false);
}
} // namespace

void connectHelpCommands(TKWBench &app)
{
    DialogService &dialogs = app.platform().dialogs;
    QObject::connect(app.menuItem(QStringLiteral("MNU_Help_Index")), &QAction::triggered, &app,
                     [&app] { showHelpFrame(app); });
    QObject::connect(app.menuItem(QStringLiteral("MNU_Help_Keyboard(2)")), &QAction::triggered,
                     &app, [&dialogs] { showHelpKeyboard(dialogs); });
    QObject::connect(app.menuItem(QStringLiteral("MNU_Help_Inter")), &QAction::triggered, &app,
                     [&dialogs] { showHelpWhatIs(dialogs); });
}
