/*
 * Makes the MNU_Info_Win menu item show the FrmMenus window, raise it and give it the focus. The
 * hourglass goes up before the window is fetched and comes down once it has been activated.
 */
#include "app/commandwiring.h"
#include "app/tkwbench.h"
#include "platform/dialogservice.h"
#include "sysinfo/frmmenus.h"

#include <QAction>

void connectSysInfoCommands(TKWBench &app)
{
    QObject::connect(app.menuItem(QStringLiteral("MNU_Info_Win")), &QAction::triggered, &app,
                     [&app] {
                         DialogService &dialogs = app.platform().dialogs;
                         dialogs.setHourglass(true);
                         FrmMenus &window = app.frmMenus();
                         window.show();
                         window.raise();
                         window.activateWindow();
                         dialogs.setHourglass(false);
                     });
}
