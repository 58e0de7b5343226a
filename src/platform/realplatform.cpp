/*
 * Builds the real services as members, hands references to them to m_platform, then attaches the
 * history store.
 */
#include "realplatform.h"

#include "platform/devices/devicelibrary.h"
#include "platform/dos/programdirectory.h"
#include "platform/history/runhistorystore.h"
#include "platform/time/clockedloop.h"

// Members are built in the order the class declares them: m_files before m_fs, which uses it, and
// m_platform last.
RealPlatform::RealPlatform(const QString &executableDir, const QString &commandLine,
                           ProgressReport &progress, const QString &historyDb)
    : m_fs(DosFileSystem::hostDrives(m_files), QLatin1Char('C'), m_files),
      m_printer(loadedPrinter()), m_sound(loadedSound()),
      m_platform(makePlatform(m_dialogs, m_clock, m_random, m_fs, m_clipboard, *m_printer, *m_sound,
                              m_system, progress, programDirectory(m_files, executableDir),
                              commandLine))
{
    // Beside the setup file; made by the first run it keeps, not by start-up.
    m_history = makeRunHistory(m_platform.programDir, historyDb);
    // Only borrowed: m_history keeps ownership and, declared earlier, outlives m_platform.
    m_platform.history = m_history.get();
}

RealPlatform::~RealPlatform() = default;
