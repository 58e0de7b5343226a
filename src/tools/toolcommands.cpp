/*
 * Opens configuration files in the viewer and starts the sound and monitor tests, all through an
 * AppContext. The four view functions differ only in the arguments they give viewFile(), which
 * picks the directory. The tests reuse a window that is already up and otherwise create one under
 * the context's owner window.
 */
#include "toolcommands.h"

#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "form1.h"
#include "form2.h"
#include "platform/dos/dospath.h"
#include "platform/ui/windowframe.h"
#include "sysinfo/windowsdirectory.h"
#include "viewer.h"

namespace {
void viewFile(AppContext &context, const QString &fileName, const QString &caption,
              const QString &notFoundMessage, bool inWindows)
{
    const QString directory =
        inWindows ? windowsDirectory(context.platform) + QLatin1Char('\\') : QStringLiteral("c:\\");
    // The directory is passed again as the place to save to. The viewer drops the first four
    // characters of the caption and saves under the rest in capitals, so "Your Config.Sys" is
    // written to CONFIG.SYS; a caption must therefore keep "Your " before the real file name.
    openConfigFile(context, dosJoin(directory, fileName), caption, directory, notFoundMessage);
}

void showMonitorTestIn(AppContext &context, int monitorMode)
{
    QWidget *owner = context.windows.owner();
    Form2 *form = findWindow<Form2>(*owner, Counting::Shown);
    if (form)
        form->setMonitorMode(monitorMode);
    else
        form = new Form2(monitorMode, owner);
    showMaximisedWindow(*form);
    form->raise();
}
} // namespace

void viewConfigSys(AppContext &context)
{
    viewFile(context, QStringLiteral("config.sys"), QStringLiteral("Your Config.Sys"),
             QStringLiteral("Could not find c:\\Config.sys"), false);
}

void viewAutoexecBat(AppContext &context)
{
    viewFile(context, QStringLiteral("autoexec.bat"), QStringLiteral("Your Autoexec.bat"),
             QStringLiteral("Could not find c:\\Autoexec.bat"), false);
}

void viewSystemIni(AppContext &context)
{
    viewFile(context, QStringLiteral("system.ini"), QStringLiteral("Your System.ini"),
             QStringLiteral("Could not find system.ini!"), true);
}

void viewWinIni(AppContext &context)
{
    viewFile(context, QStringLiteral("Win.ini"), QStringLiteral("Your Win.ini"),
             QStringLiteral("Could not find win.ini!"), true);
}

void showSoundTest(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    // Form1 deletes itself on closing, so no pointer to it is kept and it is looked up on each
    // call.
    Form1 &form = findOrOpen<Form1>(*owner, Counting::Shown,
                                    [&] { return new Form1(context.platform, owner); });
    form.show();
    form.raise();
}

void showMonitorTest(AppContext &context)
{
    showMonitorTestIn(context, 0);
}

void showColourTest(AppContext &context)
{
    showMonitorTestIn(context, 1);
}
