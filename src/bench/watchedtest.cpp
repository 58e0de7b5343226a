#include "watchedtest.h"

#include "core/appcontext.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/system/systemsource.h"

namespace {
double &currentScore(BenchResults &results, TestGroup group)
{
    return group == CpuGroup    ? results.cpu[CURRENT]
           : group == DiskGroup ? results.disk[CURRENT]
                                : results.video[CURRENT];
}
} // namespace

RunConditions startConditions(AppContext &context)
{
    const QString letter = context.state.testDrive;
    const Drive *drive = letter.isEmpty() ? nullptr : context.platform.fs.drive(letter.at(0));
    return context.platform.system.runConditions(drive ? drive->root : QString());
}

CpuTimes runWatched(AppContext &context, void (*test)(AppContext &))
{
    const SystemSource &system = context.platform.system;
    const CpuTimes before = system.cpuTimes();
    test(context);
    const CpuTimes after = system.cpuTimes();
    return before.known() && after.known() ? after - before : CpuTimes();
}

CpuTimes runWithWarnings(AppContext &context, TestGroup group, void (*test)(AppContext &),
                         const RunConditions &run)
{
    double &score = currentScore(context.results, group);
    const double before = score;
    const CpuTimes used = runWatched(context, test);
    // An old score that the acceptance rule kept keeps the warnings of its own run.
    if (score != before)
        context.results.currentWarnings[group] =
            testWarnings(group, run, {otherProcessesPercent(used), std::nullopt, 0, 1});
    return used;
}
