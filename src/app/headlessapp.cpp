/*
 * Lets commands run without the main window, by swapping the dialogs of a platform, holding the
 * state, results and windows the commands work on, and setting the test drive.
 */
#include "headlessapp.h"

#include "platform/dos/dosfilesystem.h"

Platform withDialogs(const Platform &platform, DialogService &dialogs)
{
    Platform scripted =
        makePlatform(dialogs, platform.clock, platform.random, platform.fs, platform.clipboard,
                     platform.printer, platform.sound, platform.system, platform.progress,
                     platform.programDir, QString(), platform.runClocked);
    // The history is not among makePlatform's arguments, so it is copied afterwards; otherwise
    // scripted commands would not get the caller's history.
    scripted.history = platform.history;
    return scripted;
}

HeadlessApp::HeadlessApp(Platform &platform)
    : m_windows(platform, m_state), m_context{platform, m_state, m_results, m_windows}
{
}

bool chooseTestDrive(AppContext &context, const QString &drive, QString &error)
{
    if (drive.isEmpty())
        return true;
    if (!context.platform.fs.drive(drive.at(0))) {
        error = QStringLiteral("tkwbench: drive %1 does not exist\n").arg(drive);
        return false;
    }
    context.state.testDrive = drive;
    return true;
}
