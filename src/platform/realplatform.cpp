#include "realplatform.h"

#include "clockedloop.h"
#include "systemprinter.h"
#include "systemsound.h"

RealPlatform::RealPlatform(const QString &programDir, const QString &commandLine)
    : m_fs(DosFileSystem::hostDrives()), m_printer(std::make_unique<SystemPrinter>()),
      m_sound(std::make_unique<SystemSound>()), m_platform{m_dialogs,   m_clock,     m_random,
                                                           m_fs,        m_clipboard, *m_printer,
                                                           *m_sound,    m_system,    programDir,
                                                           commandLine, {}}
{
    m_platform.runClocked = [this](ClockedLoop &loop) { return loop.run(m_clock, m_random); };
}

RealPlatform::~RealPlatform() = default;
