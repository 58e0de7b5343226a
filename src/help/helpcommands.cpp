/*
 * Brings up the help window through findOrOpen, which gets a factory for a new frame; found or
 * new, the frame is shown, raised and activated, with the hourglass on throughout.
 */
#include "helpcommands.h"

#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "help_frame.h"
#include "platform/ui/dialogservice.h"

#include <QWidget>

// There is never more than one help window.
void showHelpIndex(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    dialogs.setHourglass(true);
    QWidget *owner = context.windows.owner();
    Help_Frame &frame = findOrOpen<Help_Frame>(*owner, Counting::Shown,
                                               [&] { return new Help_Frame(dialogs, owner); });
    frame.show();
    frame.raise();
    frame.activateWindow();
    dialogs.setHourglass(false);
}
