#include "headlessapp.h"

Platform withDialogs(const Platform &platform, DialogService &dialogs)
{
    return {.dialogs = dialogs,
            .clock = platform.clock,
            .random = platform.random,
            .fs = platform.fs,
            .clipboard = platform.clipboard,
            .printer = platform.printer,
            .sound = platform.sound,
            .system = platform.system,
            .programDir = platform.programDir,
            .commandLine = QString(),
            .runClocked = platform.runClocked,
            .history = platform.history};
}

HeadlessApp::HeadlessApp(Platform &platform)
    : m_windows(platform, m_state), m_context{platform, m_state, m_results, m_windows}
{
}
