#pragma once

#include "core/runwarnings.h"

#include <QList>
#include <QString>

class Clock;
class ProgressReport;

// One test of a run as the progress tells it.
struct PlannedTest
{
    QString label; // "CPU", "VIDEO", "DISK"
    TestGroup group;
    int runs;       // times it runs; 0 for --repeat auto (AutoRepeat::Minimum to Maximum)
    int warmup = 0; // runs before those, whose scores are not kept
};

// Tells a progress report, before each run of a test, how far the run of tests is: the
// test, the run of its count, the time gone and about how long it takes in all
// ("CPU 2/5 · 0:14 of about 0:48"). A run not yet made takes as long as the runs of that
// test before it, or a test's usual time. Clears the report when it ends. The clock is read
// between the tests only, so it costs no timed phase a read; without a clock every run
// counts as the test's usual time, which is enough for a bar.
class RunProgress
{
public:
    RunProgress(ProgressReport &report, Clock *clock, QList<PlannedTest> tests);
    ~RunProgress();

    // Before run (counted from 0) of the test at index in the plan.
    void startRun(int test, int run);
    // The run is over; nothing more is shown.
    void finish();

    // The line for run (counted from 1) of a test that runs leastRuns to mostRuns times
    // ("CPU 2/3–15 · 0:09 of about 0:41" while --repeat auto may run it more often).
    static QString line(const QString &label, int run, int leastRuns, int mostRuns, double elapsed,
                        double total);

private:
    int plannedRuns(int test, int runsMade) const;
    double secondsPerRun(int test) const;
    // Seconds since the run of tests began.
    double elapsed() const;

    ProgressReport &m_report;
    Clock *m_clock;
    QList<PlannedTest> m_tests;
    float m_start = 0;
    double m_runStart = 0;
    int m_test = -1;
    QList<double> m_spent; // seconds each test's runs took so far
    QList<int> m_made;     // runs each test has made so far
    bool m_finished = false;
};
