/*
 * Connects three menu actions, looked up by name, to the bitmap, clipboard and print commands.
 * With app as context object, Qt drops the connections when it is destroyed, before the captured
 * reference could dangle.
 */
#include "app/commandwiring.h"

#include "app/tkwbench.h"
#include "output/bitmapoutput.h"
#include "output/printbenchmark.h"

#include <QAction>

void connectOutputCommands(TKWBench &app)
{
    QObject::connect(app.menuItem(QStringLiteral("MNU_File_BMP")), &QAction::triggered, &app,
                     [&app] { saveAsBitmap(app); });
    QObject::connect(app.menuItem(QStringLiteral("MNU_File_Link")), &QAction::triggered, &app,
                     [&app] { copyToClipboard(app); });
    QObject::connect(app.menuItem(QStringLiteral("MNU_File_Print")), &QAction::triggered, &app,
                     [&app] { printBenchmark(app); });
}
