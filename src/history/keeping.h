#pragma once

#include "core/runwarnings.h"
#include "history/verdict.h"
#include "platform/history/keptrun.h"

#include <QList>
#include <QStringList>

#include <optional>

struct AppContext;

// What one test of a finished run measured.
struct FinishedTest
{
    TestGroup group;
    QList<qint64> runs;
    std::optional<bool> settled;
    QStringList warnings;
    CpuTimes used; // by every processor and this process during its runs
};

// What keeping a run came to.
struct KeepOutcome
{
    // By test, in the order of the finished tests.
    QList<std::pair<TestGroup, Verdict>> verdicts;
    // For the user, once each: the history's own notices and a failure to record.
    QStringList notices;
    qint64 id = 0; // of the kept run, 0 when it was not kept
};

// The program's name for a test in the history and the JSON: "cpu", "disk", "video".
QString testName(TestGroup group);

// The run as the history keeps it: now, this machine, the test drive, the tests and the
// current computer's name, information and notes.
KeptRun keptRunOf(AppContext &context, const RunConditions &run, const QList<FinishedTest> &tests,
                  const QString &repeat, int warmup = 0);

// Compares each test with this machine's usual, then keeps the run unless record is false
// or the user keeps no runs. The departures go to the results' currentDeparture.
KeepOutcome keepRun(AppContext &context, const RunConditions &run, const QList<FinishedTest> &tests,
                    const QString &repeat, bool record, int warmup = 0);

// Shows the outcome's notices in message boxes (a window's run).
void sayKeepNotices(AppContext &context, const KeepOutcome &outcome);
