/*
 * Shows the system information window, raises it and makes it active, with the hourglass up for
 * the whole sequence.
 */
#include "systeminfowindow.h"

#include "core/appcontext.h"
#include "platform/dialogservice.h"
#include "sysinfo/frmmenus.h"

void showSystemInfo(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    dialogs.setHourglass(true);
    FrmMenus &window = context.windows.systemInfo();
    window.show();
    window.raise();
    window.activateWindow();
    dialogs.setHourglass(false);
}
