#include "application.h"

#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/scriptedrun.h"
#include "app/tkwbench.h"
#include "platform/hostname.h"
#include "platform/programdirectory.h"
#include "platform/realplatform.h"
#include "platform/termination.h"

#include <QApplication>

#include <cstdio>

namespace {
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

// Qt's default platform (xcb or wayland) aborts the process when it finds no display.
bool noDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           (platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland"));
}
} // namespace

int runApplication(int argc, char *argv[])
{
    const CommandLine command = parseCommandLine(argumentsOf(argc, argv));
    switch (command.mode) {
    case CommandLine::Mode::Help:
        std::fputs(commandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Mode::Version:
        writeLine(stdout, QStringLiteral("TKW-Windows-Benchmark 3.0"));
        return 0;
    case CommandLine::Mode::Error:
        writeLine(stderr, QStringLiteral("tkwbench: %1 (see tkwbench --help)").arg(command.error));
        return 2;
    case CommandLine::Mode::Run:
    case CommandLine::Mode::Compare:
        // The video test still draws in its window: offscreen where there is no display
        // (the JSON's displayPlatform says so).
        if (noDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case CommandLine::Mode::Window:
        if (noDisplay()) {
            writeLine(stderr, QStringLiteral("tkwbench: no display; use --run for a scripted run"));
            return 1;
        }
        break;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tkwbench"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    RealPlatform platform(programDirectory(QApplication::applicationDirPath()), command.file);
    if (command.mode == CommandLine::Mode::Run || command.mode == CommandLine::Mode::Compare) {
        ScriptedOutput output;
        const int status = command.mode == CommandLine::Mode::Run
                               ? runScripted(command, platform.platform(), output)
                               : runCompare(command, platform.platform(), output);
        std::fputs(output.out.toLocal8Bit().constData(), stdout);
        std::fputs(output.err.toLocal8Bit().constData(), stderr);
        return status;
    }

    TKWBench window(platform.platform());
    window.startUp();
    window.show();
    quitOnTerminationSignals();
    return application.exec();
}
