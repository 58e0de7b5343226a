#include "realplatform.h"

#include "platform/devices/systemprinter.h"
#include "platform/devices/systemsound.h"
#include "platform/dos/programdirectory.h"
#include "platform/history/runhistorystore.h"
#include "platform/time/clockedloop.h"

RealPlatform::RealPlatform(const QString &executableDir, const QString &commandLine,
                           const QString &historyDb)
    : m_fs(DosFileSystem::hostDrives(m_files), QLatin1Char('C'), &m_files),
      m_printer(std::make_unique<SystemPrinter>()),
      m_sound(std::make_unique<SystemSound>()), m_platform{.dialogs = m_dialogs,
                                                           .clock = m_clock,
                                                           .random = m_random,
                                                           .fs = m_fs,
                                                           .clipboard = m_clipboard,
                                                           .printer = *m_printer,
                                                           .sound = *m_sound,
                                                           .system = m_system,
                                                           .programDir = programDirectory(
                                                               m_files, executableDir),
                                                           .commandLine = commandLine,
                                                           .runClocked = {}}
{
    m_platform.runClocked = [this](ClockedLoop &loop) { return loop.run(m_clock, m_random); };
    // Beside the setup file; made by the first run it keeps, not by start-up.
    m_history = makeRunHistory(m_platform.programDir, historyDb);
    m_platform.history = m_history.get();
}

RealPlatform::~RealPlatform() = default;
