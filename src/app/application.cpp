#include "application.h"

#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/historyrun.h"
#include "app/machinecheck.h"
#include "app/scriptedrun.h"
#include "app/tkwbench.h"
#include "platform/dos/hostname.h"
#include "platform/progress/launcherprogress.h"
#include "platform/progress/terminalprogress.h"
#include "platform/realplatform.h"
#include "platform/system/displaysession.h"
#include "platform/system/standardoutput.h"
#include "platform/system/termination.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {
const char DesktopEntryId[] = "io.github.tkwbench";

// Starts at 1 to leave out the program's name. The raw bytes are converted as host names, since an
// argument may name a file.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << hostNameFromBytes(argv[i]);
    return arguments;
}

void writeLine(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// The one end of the texts and of every scripted run: the output written, flushed and
// checked, then the process ends with status (1 when the output could not be written).
[[noreturn]] void endWithOutput(const QString &out, const QString &err, int status)
{
    endProcessNow(writeStandardOutput(out.toLocal8Bit(), err.toLocal8Bit(), status));
}
} // namespace

int runApplication(int argc, char *argv[])
{
    catchTerminationSignals();
    const CommandLine command = parseCommandLine(argumentsOf(argc, argv));
    switch (command.mode) {
    case CommandLine::Mode::Help:
        endWithOutput(commandLineUsage(), QString(), 0);
    case CommandLine::Mode::Version:
        endWithOutput(commandLineVersion(), QString(), 0);
    case CommandLine::Mode::Error:
        writeLine(stderr, QStringLiteral("tkwbench: %1 (see tkwbench --help)").arg(command.error));
        return 2;
    case CommandLine::Mode::History:
    case CommandLine::Mode::HistoryImport:
    case CommandLine::Mode::Run:
    case CommandLine::Mode::Compare:
    case CommandLine::Mode::Check:
        // The video test still draws in its window: offscreen where there is no display
        // (the JSON's displayPlatform says so).
        if (!chooseReachableDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case CommandLine::Mode::Window:
        if (!chooseReachableDisplay()) {
            writeLine(stderr, QStringLiteral("tkwbench: no display; use --run for a scripted run"));
            return 1;
        }
        break;
    }

    nameWindowsAfterDesktopEntry(DesktopEntryId);
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    useProgramFonts();
    quitOnTerminationSignals();

    // A scripted run tells its progress on the terminal, the window on its launcher entry.
    std::unique_ptr<ProgressReport> progress;
    if (command.mode == CommandLine::Mode::Run)
        progress = TerminalProgress::forStandardError(command.json);
    else if (command.mode == CommandLine::Mode::Window)
        progress = std::make_unique<LauncherProgress>(QString::fromLatin1(DesktopEntryId));
    else
        progress = std::make_unique<NoProgress>();
    RealPlatform platform(QApplication::applicationDirPath(), command.file, *progress,
                          command.historyDb);
    if (command.mode != CommandLine::Mode::Window) {
        ScriptedOutput output;
        const int status = command.mode == CommandLine::Mode::Run
                               ? runScripted(command, platform.platform(), output)
                           : command.mode == CommandLine::Mode::Check
                               ? runCheck(command, platform.platform(), output)
                           : command.mode == CommandLine::Mode::Compare
                               ? runCompare(command, platform.platform(), output)
                           : command.mode == CommandLine::Mode::History
                               ? runHistoryList(command, platform.platform(), output)
                               : runHistoryImport(command, platform.platform(), output);
        // A run a signal cut short leaves no half of its output.
        if (terminationSignal() != 0)
            endProcessNow(terminationStatus());
        endWithOutput(output.out, output.err, status);
    }

    TKWBench window(platform.platform());
    window.startUp();
    window.show();
    // The event loop ends on a signal that comes from here on; one that came before has
    // nothing left to end.
    if (terminationSignal() != 0)
        return terminationStatus();
    const int status = application.exec();
    return terminationSignal() != 0 ? terminationStatus() : status;
}
