/*
 * Connects the menu items numbered 0 to 6 to the test selection, each with its own index; missing
 * numbers and separators are skipped.
 */
#include "app/commandwiring.h"

#include "app/tkwbench.h"
#include "testruns.h"

#include <QAction>

void connectBenchCommands(TKWBench &app)
{
    for (int index = 0; index <= 6; ++index) {
        QAction *item = app.menuItem(QStringLiteral("MNU_Benchselectie(%1)").arg(index));
        if (!item || item->isSeparator())
            continue;
        QObject::connect(item, &QAction::triggered, &app,
                         [&app, index] { runTestSelection(app, index); });
    }
}
