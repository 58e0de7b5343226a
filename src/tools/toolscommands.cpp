/*
 * Connects seven menu items of the main window: four open a configuration file in the viewer,
 * three open a test window. connectToolsCommands() only makes the connections; the work is done
 * when an item is triggered. A test window that is still up is reused, and a new one becomes a
 * child of app.
 */
#include "app/commandwiring.h"
#include "app/tkwbench.h"
#include "form1.h"
#include "form2.h"
#include "openwindow.h"
#include "sysinfo/windowsdirectory.h"
#include "viewer.h"

#include <QAction>

namespace {

void connectConfigFile(TKWBench &app, const QString &item, const QString &fileName,
                       const QString &caption, const QString &notFoundMessage, bool inWindows)
{
    // The strings are captured by copy because the caller's temporaries are gone long before the
    // item is triggered. The window is captured by reference; as it is also the context object,
    // the connection ends when it is destroyed.
    QObject::connect(app.menuItem(item), &QAction::triggered, &app,
                     [&app, fileName, caption, notFoundMessage, inWindows] {
                         const QString directory =
                             inWindows ? windowsDirectory(app.platform()) + QLatin1Char('\\')
                                       : QStringLiteral("c:\\");
                         openConfigFile(app, directory + fileName, caption, directory,
                                        notFoundMessage);
                     });
}

void showSoundTest(TKWBench &app)
{
    // Looked up each time, since a Form1 deletes itself on closing and a stored pointer would
    // dangle.
    Form1 *form = openWindow<Form1>(app);
    if (!form)
        form = new Form1(app.platform(), &app);
    form->show();
    form->raise();
}

void showMonitorTest(TKWBench &app, int monitorMode)
{
    Form2 *form = openWindow<Form2>(app);
    if (form)
        form->setMonitorMode(monitorMode);
    else
        form = new Form2(monitorMode, &app);
    // This also shows a form that has just been created. The change of size reaches the form's
    // resizeEvent(), which centres the picture on the maximised window.
    form->showMaximized();
    form->raise();
}
} // namespace

void connectToolsCommands(TKWBench &app)
{
    // False picks the root of drive C, so the path becomes c:\autoexec.bat; true, as for
    // system.ini, picks the WINDOWS folder.
    connectConfigFile(app, QStringLiteral("Autoexec_Bat"), QStringLiteral("autoexec.bat"),
                      QStringLiteral("Your Autoexec.bat"),
                      QStringLiteral("Could not find c:\\Autoexec.bat"), false);
    connectConfigFile(app, QStringLiteral("Config_Sys"), QStringLiteral("config.sys"),
                      QStringLiteral("Your Config.Sys"),
                      QStringLiteral("Could not find c:\\Config.sys"), false);
    connectConfigFile(app, QStringLiteral("systemini"), QStringLiteral("system.ini"),
                      QStringLiteral("Your System.ini"),
                      QStringLiteral("Could not find system.ini!"), true);
    connectConfigFile(app, QStringLiteral("winini"), QStringLiteral("Win.ini"),
                      QStringLiteral("Your Win.ini"), QStringLiteral("Could not find win.ini!"),
                      true);
    QObject::connect(app.menuItem(QStringLiteral("sounds")), &QAction::triggered, &app,
                     [&app] { showSoundTest(app); });
    QObject::connect(app.menuItem(QStringLiteral("monitor")), &QAction::triggered, &app,
                     [&app] { showMonitorTest(app, 0); });
    QObject::connect(app.menuItem(QStringLiteral("colortest")), &QAction::triggered, &app,
                     [&app] { showMonitorTest(app, 1); });
}
