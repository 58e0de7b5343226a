/*
 * Turns the finished tests of a run into a history record, judges each test against earlier runs
 * and stores the record when asked. keepRun is the entry: it fills the record through keptRunOf,
 * adds a verdict per test, then records, refreshes an open history window and gathers notices. It
 * shows no messages itself; sayKeepNotices does that from the returned outcome. The departure
 * texts go into the shared results, and a flag in the shared state limits repeated failure
 * messages.
 */
#include "keeping.h"

#include "core/appcontext.h"
#include "core/runconditionsjson.h"
#include "core/runstatistics.h"
#include "core/windowofkind.h"
#include "history/runhistory.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/history/historystore.h"
#include "platform/system/systemsource.h"
#include "platform/ui/dialogservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {
// Bumped when a score of the same machine would change for reasons of the program.
const QString ScoreVersion = QStringLiteral("1");

// The conditions as --run --json prints them.
QString conditionsText(const RunConditions &run, const QList<FinishedTest> &tests)
{
    QList<std::pair<QString, CpuTimes>> perTest;
    for (const FinishedTest &test : tests)
        perTest.append({testName(test.group), test.used});
    return QString::fromUtf8(
        QJsonDocument(runConditionsJson(run, perTest)).toJson(QJsonDocument::Compact));
}
} // namespace

// These names are stored with the run and passed to the history when it is asked for earlier
// medians, so a changed name would no longer match older records. Any group other than CPU and
// disk counts as video.
QString testName(TestGroup group)
{
    return group == CpuGroup    ? QStringLiteral("cpu")
           : group == DiskGroup ? QStringLiteral("disk")
                                : QStringLiteral("video");
}

KeptRun keptRunOf(AppContext &context, const RunConditions &run, const QList<FinishedTest> &tests,
                  const QString &repeat, int warmup)
{
    const MachineIdentity machine = context.platform.system.machine();
    KeptRun kept;
    // Whole seconds, as the JSON's timestamp has them.
    kept.time = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    kept.source = QStringLiteral("run");
    kept.program = QStringLiteral("TKW-Windows-Benchmark");
    kept.version = QStringLiteral("3.0");
    kept.scoreVersion = ScoreVersion;
    kept.host = machine.host;
    kept.machineId = machine.machineId;
    kept.cpuModel = machine.cpuModel;
    kept.logicalCores = machine.logicalCores;
    kept.memoryTotal = machine.memoryTotal;
    kept.kernel = machine.kernel;
    kept.distribution = machine.distribution;
    kept.qtVersion = machine.qtVersion;
    // What the run itself noted wins; the machine's value is only the fallback.
    kept.displayPlatform = run.displayPlatform.value_or(machine.displayPlatform);
    kept.videoDriver = machine.videoDriver;
    kept.driveLetter = context.state.testDrive;
    // The drive is looked up by the first character of the letter; an empty letter gives no drive,
    // and then an empty host path and no file system lookup.
    const Drive *drive =
        kept.driveLetter.isEmpty() ? nullptr : context.platform.fs.drive(kept.driveLetter.at(0));
    kept.driveHostPath = drive ? drive->root : QString();
    kept.driveFileSystem = run.drive.fileSystemType.value_or(
        kept.driveHostPath.isEmpty() ? QString()
                                     : context.platform.system.fileSystemType(kept.driveHostPath));
    kept.driveMemoryBacked = run.drive.memoryBacked;
    kept.repeat = repeat;
    kept.warmup = warmup;
    qint64 sum = 0;
    bool allValid = true;
    for (const FinishedTest &test : tests) {
        KeptTest t;
        t.test = testName(test.group);
        t.runs = test.runs;
        t.median = medianScore(test.runs);
        if (test.runs.size() > 1)
            t.spread = spreadPercent(test.runs);
        t.count = int(test.runs.size());
        t.settled = test.settled;
        t.warnings = test.warnings;
        kept.tests << t;
        sum += t.median;
        allValid = allValid && t.median > 2;
    }
    // A total needs all three tests with medians above 2. Medians of 300, 240 and 331 sum to 871
    // and give 290, as the division drops the remainder; with a 2 among them there is no total.
    if (tests.size() == 3 && allValid)
        kept.total = sum / 3;
    kept.conditions = conditionsText(run, tests);
    const BenchResults &results = context.results;
    kept.computerName = results.computerName[CURRENT].isEmpty() ? QStringLiteral("This computer")
                                                                : results.computerName[CURRENT];
    InfoFields &info = context.windows.systemInfo();
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        kept.information << info.info(field);
    // Falls back on the computer name, which must be set by now.
    kept.notes =
        context.state.computerNotes.isEmpty() ? kept.computerName : context.state.computerNotes;
    return kept;
}

KeepOutcome keepRun(AppContext &context, const RunConditions &run, const QList<FinishedTest> &tests,
                    const QString &repeat, bool record, int warmup)
{
    KeepOutcome outcome;
    HistoryStore *history = context.platform.history;
    if (!history)
        return outcome;
    KeptRun kept = keptRunOf(context, run, tests, repeat, warmup);
    // A history that cannot be read gives no verdict; the recording says what is wrong.
    QString readError;
    QString error;
    for (KeptTest &test : kept.tests) {
        // Only medians of the same machine, test, file system and display platform are asked for.
        // This happens before the run is recorded, or its own score could become part of its
        // baseline.
        const QList<qint64> baseline =
            history->recentMedians(kept.machineId, test.test, kept.driveFileSystem,
                                   kept.displayPlatform, VerdictLimits::Runs, readError);
        const Verdict verdict = usualVerdict(test.median, baseline);
        test.verdict = verdictName(verdict.kind);
        test.baselineMedian = verdict.baselineMedian;
        test.baselineCount = verdict.baselineCount;
        // Finds the test's group again by its name; a match exists because kept.tests was built
        // from the same list.
        const FinishedTest *finished = nullptr;
        for (const FinishedTest &f : tests) {
            if (testName(f.group) == test.test)
                finished = &f;
        }
        outcome.verdicts << std::pair{finished->group, verdict};
        context.results.currentDeparture[finished->group] = departureText(verdict);
    }
    // With record false or keeping off the verdicts are still returned; only the storing is left
    // out.
    if (record && history->keeping())
        outcome.id = history->record(kept, error);
    // An open history window shows the new run at once.
    if (QWidget *owner = context.windows.owner(); outcome.id > 0 && owner) {
        if (RunHistory *window = findWindow<RunHistory>(*owner, Counting::Shown))
            window->reload();
    }
    const QString notice = history->takeNotice();
    if (!notice.isEmpty())
        outcome.notices << notice;
    // A notice of the history's own (a newer version, kept but not written) says why.
    if (!error.isEmpty()) {
        // The general failure message appears once; the flag is set even when a notice has
        // explained the failure, so later failures without a notice stay silent.
        if (notice.isEmpty() && context.state.historyFailureSaid == 0)
            outcome.notices
                << QStringLiteral("The run could not be kept in the run history: %1").arg(error);
        context.state.historyFailureSaid = 1;
    }
    return outcome;
}

void sayKeepNotices(AppContext &context, const KeepOutcome &outcome)
{
    for (const QString &notice : outcome.notices)
        context.platform.dialogs.message(notice, MsgIcon::Information,
                                         QStringLiteral("Run History"));
}
