#pragma once

#include "clipboard.h"
#include "clock.h"
#include "dialogservice.h"
#include "dosfilesystem.h"
#include "platform.h"
#include "printer.h"
#include "random.h"
#include "sound.h"
#include "systemsource.h"

#include <memory>

// The platform services of a real run on this machine.
class RealPlatform
{
public:
    RealPlatform(const QString &programDir, const QString &commandLine);
    ~RealPlatform();
    Platform &platform() { return m_platform; }

private:
    QtDialogService m_dialogs;
    SystemClock m_clock;
    FastRandom m_random;
    DosFileSystem m_fs;
    SystemClipboard m_clipboard;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Sound> m_sound;
    LinuxSystemSource m_system;
    Platform m_platform;
};
