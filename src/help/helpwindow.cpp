#include "helpwindow.h"

#include "core/appcontext.h"
#include "help_frame.h"
#include "platform/dialogservice.h"

#include <QWidget>

// There is never more than one help window; a closed one is only waiting to be destroyed.
void showHelpIndex(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    dialogs.setHourglass(true);
    QWidget *owner = context.windows.owner();
    Help_Frame *frame = nullptr;
    for (Help_Frame *open :
         owner->findChildren<Help_Frame *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible())
            frame = open;
    }
    if (!frame)
        frame = new Help_Frame(dialogs, owner);
    frame->show();
    frame->raise();
    frame->activateWindow();
    dialogs.setHourglass(false);
}
