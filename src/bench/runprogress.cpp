/*
 * Estimates how far a sequence of test runs is and passes the fraction and a text line to the
 * report. Each start of a run books the time since the previous start to the test that ran, then
 * adds the expected time of the runs ahead. Runs must be announced in plan order, since tests
 * before the given index count as done.
 */
#include "runprogress.h"

#include "bench/repeatedscore.h"
#include "platform/progress/progressreport.h"
#include "platform/time/clock.h"

#include <cmath>

namespace {
// What a run of each test usually takes: its timed phases (CPU a second of calibration and
// three of measuring, video six, disk eight) before any run of it was seen.
double usualSeconds(TestGroup group)
{
    switch (group) {
    case CpuGroup:
        return 4;
    case VideoGroup:
        return 6;
    case DiskGroup:
        return 8;
    }
    return 6;
}

QString minutesAndSeconds(double seconds)
{
    // Rounded before splitting, so 59.6 seconds gives 1:00 and not 0:60.
    const qint64 whole = qint64(std::lround(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// The lists are sized from m_tests, declared before them, because tests has been moved from.
RunProgress::RunProgress(ProgressReport &report, Clock *clock, QList<PlannedTest> tests)
    : m_report(report), m_clock(clock), m_tests(std::move(tests)),
      m_start(clock ? clock->timer() : 0), m_spent(m_tests.size(), 0.0), m_made(m_tests.size(), 0)
{
}

double RunProgress::elapsed() const
{
    if (m_clock)
        return secondsSince(m_start, m_clock->timer());
    double usual = 0;
    for (int t = 0; t < m_tests.size(); ++t)
        usual += m_made.at(t) * usualSeconds(m_tests.at(t).group);
    // The run under way is not in m_made yet, so it is added as a whole.
    return m_test >= 0 ? usual + usualSeconds(m_tests.at(m_test).group) : usual;
}

RunProgress::~RunProgress()
{
    finish();
}

int RunProgress::plannedRuns(int test, int runsMade) const
{
    const PlannedTest &planned = m_tests.at(test);
    if (planned.runs > 0)
        return planned.warmup + planned.runs;
    // With one warmup run, auto plans 4 runs at first, 7 once 6 are made, and 16 at most.
    return std::min(std::max(planned.warmup + AutoRepeat::Minimum, runsMade + 1),
                    planned.warmup + AutoRepeat::Maximum);
}

double RunProgress::secondsPerRun(int test) const
{
    if (m_made.at(test) > 0)
        return m_spent.at(test) / m_made.at(test);
    return usualSeconds(m_tests.at(test).group);
}

void RunProgress::startRun(int test, int run)
{
    if (m_finished)
        return;
    // Read before m_made and m_test change; without a clock the ended run would otherwise count
    // twice.
    const double now = elapsed();
    // The run before this one ends here.
    if (m_test >= 0) {
        m_spent[m_test] += now - m_runStart;
        ++m_made[m_test];
    }
    m_test = test;
    m_runStart = now;

    double left = 0;
    for (int t = test; t < m_tests.size(); ++t) {
        // The run about to start counts as left: run 1 of 5 at 4 seconds each leaves 16, so the
        // bar shows 4 of 20.
        const int runsLeft = t == test ? plannedRuns(t, run) - run : plannedRuns(t, 0);
        left += runsLeft * secondsPerRun(t);
    }
    const double total = now + left;
    const PlannedTest &planned = m_tests.at(test);
    const int most = planned.warmup + (planned.runs > 0 ? planned.runs : AutoRepeat::Maximum);
    m_report.show(total > 0 ? now / total : 0,
                  line(planned.label, run + 1, plannedRuns(test, run), most, now, total));
}

void RunProgress::finish()
{
    // The destructor calls this too, so the report is cleared just once.
    if (m_finished)
        return;
    m_finished = true;
    m_report.clear();
}

QString RunProgress::line(const QString &label, int run, int leastRuns, int mostRuns,
                          double elapsed, double total)
{
    const QString count = leastRuns >= mostRuns
                              ? QString::number(mostRuns)
                              : QStringLiteral("%1\u2013%2").arg(leastRuns).arg(mostRuns);
    return QStringLiteral("%1 %2/%3 \u00b7 %4 of about %5")
        .arg(label)
        .arg(run)
        .arg(count, minutesAndSeconds(elapsed), minutesAndSeconds(total));
}
