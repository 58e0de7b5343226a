/*
 * Connects two menu items to the dialogs they open; app is also the context object, so the
 * connections end when it is destroyed.
 */
#include "app/commandwiring.h"

#include "app/tkwbench.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"

#include <QAction>

void connectDialogsCommands(TKWBench &app)
{
    QObject::connect(app.menuItem(QStringLiteral("MNU_Opties_AndereDrive")), &QAction::triggered,
                     &app, [&app] { chooseTestDrive(app); });
    QObject::connect(app.menuItem(QStringLiteral("MNU_Opties_KleurScherm")), &QAction::triggered,
                     &app, [&app] { chooseScreenColour(app); });
}
