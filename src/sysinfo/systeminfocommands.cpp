/*
 * Brings the system information window to the front, with the hourglass up from before it is
 * fetched until it shows.
 */
#include "systeminfocommands.h"

#include "core/appcontext.h"
#include "platform/ui/dialogservice.h"

void showSystemInfo(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    dialogs.setHourglass(true);
    context.windows.systemInfo().showInFront();
    dialogs.setHourglass(false);
}
