#pragma once

#include "platform/time/clockedloop.h"

#include <QString>

#include <functional>

class Clipboard;
class Clock;
class ClockedLoop;
class DialogService;
class DosFileSystem;
class HistoryStore;
class Printer;
class ProgressReport;
class Random;
class Sound;
class SystemSource;

// The services through which the program reaches the outside world.
struct Platform
{
    DialogService &dialogs;
    Clock &clock;
    Random &random;
    DosFileSystem &fs;
    Clipboard &clipboard;
    Printer &printer;
    Sound &sound;
    SystemSource &system;
    ProgressReport &progress; // how far a run of tests is, told outside the windows
    QString programDir;       // host path of the program's directory
    QString commandLine;      // the arguments after the program name, joined by blanks
    // Runs a timing loop with clock and random as the types they were built as; empty
    // where they are only known by their interfaces.
    std::function<qint64(ClockedLoop &)> runClocked;
    // The runs kept on this machine; none where nothing is kept (a test that does not
    // ask for one).
    HistoryStore *history = nullptr;
};

// The loop run by platform.runClocked, or over the interfaces where that is empty.
qint64 runClockedLoop(Platform &platform, ClockedLoop &loop);

// The one place a Platform is put together from its services.
Platform makePlatform(DialogService &dialogs, Clock &clock, Random &random, DosFileSystem &fs,
                      Clipboard &clipboard, Printer &printer, Sound &sound, SystemSource &system,
                      ProgressReport &progress, const QString &programDir,
                      const QString &commandLine, std::function<qint64(ClockedLoop &)> runClocked);

// The same with the timing loops run on clock and random as the types they are, so that
// a loop on the real ones pays no virtual call per pass.
template <class ClockType, class RandomType>
Platform makePlatform(DialogService &dialogs, ClockType &clock, RandomType &random,
                      DosFileSystem &fs, Clipboard &clipboard, Printer &printer, Sound &sound,
                      SystemSource &system, ProgressReport &progress, const QString &programDir,
                      const QString &commandLine)
{
    return makePlatform(dialogs, clock, random, fs, clipboard, printer, sound, system, progress,
                        programDir, commandLine,
                        [&clock, &random](ClockedLoop &loop) { return loop.run(clock, random); });
}
