#include "scriptedrun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/measuredrun.h"
#include "app/runjson.h"
#include "app/runtext.h"
#include "app/startup.h"
#include "bench/runprogress.h"
#include "bench/test_video.h"
#include "history/keeping.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/system/termination.h"
#include "platform/ui/consoledialogservice.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"

#include <cmath>

namespace {
// One measurement of a test, from no score; within it the test applies its acceptance
// rule as the menu commands do.
bool measureOnce(AppContext &context, ConsoleDialogService &console, Measured &measured,
                 qint64 &score, ScriptedOutput &output)
{
    // Looked at before each run, so once a signal has come in no further run starts.
    if (terminationSignal() != 0)
        return false;
    // Points into context.results, where the test leaves its score. Clearing it keeps the previous
    // run's score from playing a part in this one.
    double *stored = measured.kind->score(context.results);
    *stored = 0;
    // The test window is on screen just for the run itself, and is hidden again before errors are
    // looked at, so a failed run doesn't leave it showing.
    context.windows.testVideo().showOnScreen();
    measured.used += runWatched(context, measured.kind->run);
    context.windows.testVideo().hideFromScreen();
    // A test has no return value, so an error it reported on the console is how a failure shows.
    // The errors move to the output with the program's name in front, and the run's score is not
    // used.
    const QStringList errors = console.takeErrors();
    if (!errors.isEmpty()) {
        for (const QString &error : errors)
            output.err += QStringLiteral("tkwbench: ") + error + QLatin1Char('\n');
        return false;
    }
    // Rounds down to a whole score: 731.9 is kept as 731.
    score = qint64(std::floor(*stored));
    return true;
}

// Each run is a measurement of its own; the score stored for the save is the median run.
bool measure(AppContext &context, ConsoleDialogService &console, const CommandLine &command,
             const RunConditions &conditions, Measured &measured, ScriptedOutput &output,
             RunProgress &progress, int planned)
{
    const auto once = [&](qint64 &score) {
        progress.startRun(planned, int(measured.warmup.size() + measured.runs.size()));
        return measureOnce(context, console, measured, score, output);
    };
    bool measuredAll = true;
    for (int i = 0; i < command.warmup && measuredAll; ++i) {
        qint64 score = 0;
        measuredAll = once(score);
        if (measuredAll)
            measured.warmup << score;
    }
    // The conditions are those of the runs that count.
    measured.used = CpuTimes();
    if (measuredAll && command.repeatAuto) {
        const RepeatEnd end = repeatUntilSettled(once, measured.runs);
        measuredAll = end != RepeatEnd::Failed;
        measured.settled = end == RepeatEnd::Settled;
    } else {
        for (int i = 0; i < command.repeat && measuredAll; ++i) {
            qint64 score = 0;
            measuredAll = once(score);
            if (measuredAll)
                measured.runs << score;
        }
    }
    if (!measuredAll)
        return false;
    *measured.kind->score(context.results) = double(measured.score());
    TestConditions test = watchedConditions(measured.used);
    test.settled = measured.settled;
    test.spreadPercent = measured.spread();
    test.runs = int(measured.runs.size());
    measured.warnings = testWarnings(measured.kind->group, conditions, test);
    return true;
}
// Says whether each test is this machine's usual and keeps the run unless --no-history;
// the lines to say on stderr. A run that failed is kept nowhere.
QStringList keepInHistory(AppContext &context, const CommandLine &command,
                          const RunConditions &conditions, QList<Measured> &results, bool failed)
{
    if (failed || results.isEmpty())
        return {};
    QList<FinishedTest> finished;
    for (const Measured &m : results)
        finished << FinishedTest{m.kind->group, m.runs, m.settled, m.warnings, m.used};
    const QString repeat =
        command.repeatAuto ? QStringLiteral("auto") : QString::number(command.repeat);
    const KeepOutcome outcome =
        keepRun(context, conditions, finished, repeat, !command.noHistory, command.warmup);
    QStringList lines = outcome.notices;
    for (Measured &m : results) {
        for (const auto &[group, verdict] : outcome.verdicts) {
            if (group != m.kind->group)
                continue;
            m.usual = verdict;
            const QString departure = departureText(verdict);
            if (!departure.isEmpty())
                lines << QLatin1String(m.kind->label) + QStringLiteral(" is ") + departure;
        }
    }
    return lines;
}

// Where the save went, as the window names it and as the shell finds it: with a read-only
// program folder that is the user's data folder.
QString savedLine(AppContext &context, const QString &name)
{
    const QString dosPath = benchmarkPath(context.state, name);
    QString hostPath;
    if (context.platform.fs.resolveExisting(dosPath, hostPath) != DosError::None)
        return QStringLiteral("tkwbench: saved %1\n").arg(dosPath);
    return QStringLiteral("tkwbench: saved %1 (%2)\n").arg(dosPath, hostPath);
}
} // namespace

int runScripted(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    HeadlessApp headless(scripted);
    AppContext &context = headless.context();
    startUp(context);
    // What start-up reports (a reference that cannot be loaded) is no failure of this run.
    console.takeErrors();

    if (!chooseTestDrive(context, command.drive, output.err))
        return 2;

    const RunConditions conditions = startConditions(context);
    QList<const TestKind *> kinds;
    QList<PlannedTest> plan;
    for (const TestKind &kind : TestKinds) {
        if (command.tests != QLatin1String("all") && command.tests != QLatin1String(kind.name))
            continue;
        kinds << &kind;
        plan << PlannedTest{QString::fromLatin1(kind.label), kind.group,
                            command.repeatAuto ? 0 : command.repeat, command.warmup};
    }
    RunProgress progress(context.platform.progress, &context.platform.clock, plan);
    QList<Measured> results;
    bool failed = false;
    for (int i = 0; i < kinds.size(); ++i) {
        Measured measured{kinds.at(i), {}, {}, {}, {}, {}, {}};
        if (!measure(context, console, command, conditions, measured, output, progress, i)) {
            failed = true;
            break;
        }
        results << measured;
    }
    progress.finish();

    // A run a signal cut short has no scores to print or save.
    if (terminationSignal() != 0)
        return terminationStatus();

    qint64 totalValue = 0;
    const qint64 *total = nullptr;
    const BenchResults &r = context.results;
    if (results.size() == 3 && resultCount(r, CURRENT) == 3) {
        totalValue = qint64(totalOf(r, CURRENT));
        total = &totalValue;
    }
    const QStringList notices = keepInHistory(context, command, conditions, results, failed);
    output.out += command.json ? jsonText(context, command, conditions, results, total)
                               : textLines(results, command, total);
    output.err += warningLines(results);
    for (const QString &notice : notices)
        output.err += QStringLiteral("tkwbench: notice: ") + notice + QLatin1Char('\n');
    if (failed)
        return 1;

    if (!command.save.isEmpty()) {
        context.results.computerName[CURRENT] = QStringLiteral("This computer");
        context.state.computerNotes = QStringLiteral("This computer");
        context.state.resultsOnScreen = 1;
        int error = DosError::None;
        if (!saveBenchmarkFile(context, command.save.toUpper(), &error)) {
            // The box says what failed, the DOS number why, as the setup file's box does.
            const QString cause =
                QStringLiteral(" (Disk Error nr: %1: %2)").arg(error).arg(DosError::text(error));
            QStringList boxes = console.takeErrors();
            if (boxes.isEmpty())
                boxes << QStringLiteral("Could not save file!");
            for (const QString &box : boxes)
                output.err += QStringLiteral("tkwbench: ") + box + cause + QLatin1Char('\n');
            return 1;
        }
        output.err += savedLine(context, command.save.toUpper());
    }
    return 0;
}
