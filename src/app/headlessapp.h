#pragma once

#include "app/windowset.h"
#include "core/appcontext.h"

// The same services with other dialogs (a console for runs without the main window) and
// no command line.
Platform withDialogs(const Platform &platform, DialogService &dialogs);

// The state, results and windows of a run without the main window (--run, --compare):
// the windows are made as the commands ask for them and only the test window is shown.
class HeadlessApp
{
public:
    explicit HeadlessApp(Platform &platform);

    AppContext &context() { return m_context; }

private:
    AppState m_state;
    BenchResults m_results;
    WindowSet m_windows;
    AppContext m_context;
};

// Makes drive (as the command line gives it, empty for the setup file's) the test drive;
// false with the line to print where no such drive exists.
bool chooseTestDrive(AppContext &context, const QString &drive, QString &error);
