/*
 * Bundles references to services owned elsewhere into one Platform, and runs a timing loop through
 * the type-specific runner or, failing that, the interfaces.
 */
#include "platform.h"

#include "platform/time/clockedloop.h"

#include <utility>

Platform makePlatform(DialogService &dialogs, Clock &clock, Random &random, DosFileSystem &fs,
                      Clipboard &clipboard, Printer &printer, Sound &sound, SystemSource &system,
                      ProgressReport &progress, const QString &programDir,
                      const QString &commandLine, std::function<qint64(ClockedLoop &)> runClocked)
{
    // The services are held by reference, so each must outlive the Platform; the history starts
    // null and is attached afterwards.
    return {.dialogs = dialogs,
            .clock = clock,
            .random = random,
            .fs = fs,
            .clipboard = clipboard,
            .printer = printer,
            .sound = sound,
            .system = system,
            .progress = progress,
            .programDir = programDir,
            .commandLine = commandLine,
            .runClocked = std::move(runClocked),
            .history = nullptr};
}

qint64 runClockedLoop(Platform &platform, ClockedLoop &loop)
{
    // Calling an empty std::function throws, so it is tested first.
    return platform.runClocked ? platform.runClocked(loop)
                               : loop.run(platform.clock, platform.random);
}
