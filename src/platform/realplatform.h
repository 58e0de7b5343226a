#pragma once

#include "platform/devices/clipboard.h"
#include "platform/devices/printer.h"
#include "platform/devices/sound.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileoperations.h"
#include "platform/history/historystore.h"
#include "platform/platform.h"
#include "platform/progress/progressreport.h"
#include "platform/system/systemsource.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "platform/ui/dialogservice.h"

#include <memory>

// The platform services of a real run on this machine; its program directory is chosen
// for the executable's folder (programdirectory.h).
class RealPlatform
{
public:
    // progress: where a run of tests tells how far it is (the terminal or the launcher);
    // historyDb: a shared history's address given on the command line, or empty.
    RealPlatform(const QString &executableDir, const QString &commandLine, ProgressReport &progress,
                 const QString &historyDb = QString());
    ~RealPlatform();
    Platform &platform() { return m_platform; }

private:
    QtDialogService m_dialogs;
    SystemClock m_clock;
    FastRandom m_random;
    HostFileOperations m_files;
    DosFileSystem m_fs;
    SystemClipboard m_clipboard;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Sound> m_sound;
    LinuxSystemSource m_system;
    std::unique_ptr<HistoryStore> m_history;
    Platform m_platform;
};
