#include "testruns.h"

#include "core/appcontext.h"
#include "cputest.h"
#include "disktest.h"
#include "history/keeping.h"
#include "platform/system/termination.h"
#include "platform/time/clock.h"
#include "platform/ui/dialogservice.h"
#include "results/showresults.h"
#include "runprogress.h"
#include "videotest.h"
#include "watchedtest.h"

#include <cmath>

namespace {
double currentScore(const BenchResults &results, TestGroup group)
{
    return group == CpuGroup    ? results.cpu[CURRENT]
           : group == DiskGroup ? results.disk[CURRENT]
                                : results.video[CURRENT];
}

// Runs a test of a menu command and notes what it stored, for the history.
void runAndNote(AppContext &context, TestGroup group, void (*test)(AppContext &),
                const RunConditions &run, QList<FinishedTest> &finished)
{
    const CpuTimes used = runWithWarnings(context, group, test, run);
    const qint64 score = qint64(std::floor(currentScore(context.results, group)));
    for (FinishedTest &earlier : finished) {
        // A cycle of the continuous test adds a run to the test's earlier ones.
        if (earlier.group == group) {
            earlier.runs << score;
            earlier.warnings = context.results.currentWarnings[group];
            return;
        }
    }
    finished << FinishedTest{
        group, {score}, std::nullopt, context.results.currentWarnings[group], used};
}

void runCycle(AppContext &context, QList<FinishedTest> &finished, RunConditions &run);

// The tests of a command in their order, each once, with the desktop told before each how
// far the command is; the report is cleared when they are done.
void runInTurn(AppContext &context, std::initializer_list<TestGroup> groups,
               const RunConditions &run, QList<FinishedTest> &finished)
{
    struct Test
    {
        const char *label;
        void (*test)(AppContext &);
    };
    const auto testOf = [](TestGroup group) {
        return group == CpuGroup    ? Test{"CPU", cpuTest}
               : group == DiskGroup ? Test{"DISK", diskTest}
                                    : Test{"VIDEO", videoTest};
    };
    QList<PlannedTest> plan;
    for (TestGroup group : groups)
        plan << PlannedTest{QString::fromLatin1(testOf(group).label), group, 1};
    // The launcher's bar needs no clock, which stays the tests' alone.
    RunProgress progress(context.platform.progress, nullptr, plan);
    int index = 0;
    for (TestGroup group : groups) {
        progress.startRun(index++, 0);
        runAndNote(context, group, testOf(group).test, run, finished);
    }
}

void runContinuousTest(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    const MsgAnswer answer =
        dialogs.messageBox(QStringLiteral("This option will continuous test your computer!\r"
                                          "Do you want to continue with the burn in test?"),
                           MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Burn In test"));
    if (answer != MsgAnswer::Ok)
        return;
    AppState &state = context.state;
    state.burnInActive = 1;
    QList<FinishedTest> finished;
    RunConditions run;
    // A click or key press in the main window, handled in the pause, ends it; a signal too.
    while (state.burnInActive == 1 && terminationSignal() == 0)
        runCycle(context, finished, run);
    dialogs.processPendingEvents();
    // Kept once it is stopped, every cycle a run of each test; a signal keeps nothing.
    if (!finished.isEmpty() && terminationSignal() == 0) {
        const KeepOutcome outcome =
            keepRun(context, run, finished, QString::number(finished.first().runs.size()), true);
        showResults(context);
        sayKeepNotices(context, outcome);
    }
}

void describeCurrentComputer(AppContext &context)
{
    BenchResults &results = context.results;
    if (results.computerName[CURRENT].isEmpty())
        results.computerName[CURRENT] = QStringLiteral("This computer");
    if (context.state.noteEntered != 0)
        return;
    InfoForm &form = context.windows.infoForm(CURRENT);
    InfoFields &systemInfo = context.windows.systemInfo();
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        form.setInfo(field, systemInfo.info(field));
    form.setInfo(NotesField, QStringLiteral("No user computer Form has been input."));
}
} // namespace

void runTestSelection(AppContext &context, int index)
{
    if (index == 6) {
        runContinuousTest(context);
        return;
    }
    AppState &state = context.state;
    BenchResults &results = context.results;
    DialogService &dialogs = context.platform.dialogs;

    // Results loaded from a file are never mixed with new ones.
    if (state.currentFromFile) {
        context.windows.infoForm(CURRENT).setInfo(NotesField, QString());
        results.computerName[CURRENT].clear();
        results.cpu[CURRENT] = 0;
        results.video[CURRENT] = 0;
        results.disk[CURRENT] = 0;
        for (QStringList &warnings : results.currentWarnings)
            warnings.clear();
        for (QString &departure : results.currentDeparture)
            departure.clear();
        state.currentFromFile = 0;
    }

    results.graphScale = 0;
    dialogs.setHourglass(true);
    context.windows.testVideo().showOnScreen();
    const RunConditions run = startConditions(context);
    QList<FinishedTest> finished;
    switch (index) {
    case 0:
        runInTurn(context, {CpuGroup, VideoGroup, DiskGroup}, run, finished);
        break;
    case 2:
        runInTurn(context, {CpuGroup}, run, finished);
        break;
    case 3:
        runInTurn(context, {DiskGroup}, run, finished);
        break;
    case 4:
        runInTurn(context, {VideoGroup}, run, finished);
        break;
    default:
        break;
    }
    context.windows.testVideo().hideFromScreen();
    dialogs.setHourglass(false);
    state.resultsOnScreen = 1;
    describeCurrentComputer(context);
    // A run a signal cut short is no run to keep.
    KeepOutcome outcome;
    if (!finished.isEmpty() && terminationSignal() == 0)
        outcome = keepRun(context, run, finished, QStringLiteral("1"), true);
    showResults(context);
    sayKeepNotices(context, outcome);
}

void runAllTests(AppContext &context)
{
    QList<FinishedTest> finished;
    RunConditions run;
    runCycle(context, finished, run);
}

namespace {
void runCycle(AppContext &context, QList<FinishedTest> &finished, RunConditions &run)
{
    DialogService &dialogs = context.platform.dialogs;
    context.results.graphScale = 0;
    dialogs.setHourglass(true);
    context.windows.testVideo().showOnScreen();
    run = startConditions(context);
    runInTurn(context, {CpuGroup, DiskGroup, VideoGroup}, run, finished);
    context.windows.testVideo().hideFromScreen();
    dialogs.setHourglass(false);
    context.state.resultsOnScreen = 1;
    showResults(context);

    Clock &clock = context.platform.clock;
    const float pauseStart = clock.timer();
    while (secondsSince(pauseStart, clock.timer()) < 1 && terminationSignal() == 0) {
    }
    dialogs.processPendingEvents();
}
} // namespace
