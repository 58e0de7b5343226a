/*
 * Runs a benchmark test between two readings of the processor times and, when the test changes its
 * group's score in the current set, replaces that group's warnings. The conditions passed in have
 * to be read with startConditions before the test, so that they don't include the test's own load.
 */
#include "watchedtest.h"

#include "core/appcontext.h"
#include "platform/dos/doserror.h"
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

QString scratchFolder(AppContext &context)
{
    const QString letter = context.state.testDrive;
    DosFileSystem &fs = context.platform.fs;
    const Drive *drive = letter.isEmpty() ? nullptr : fs.drive(letter.at(0));
    if (!drive)
        return QString();
    QString host;
    // A current directory that doesn't resolve on the host falls back to the drive's root.
    if (fs.resolveExisting(fs.currentDirectory(letter.at(0)), host) == DosError::None)
        return host;
    return drive->root;
}

RunConditions startConditions(AppContext &context)
{
    return context.platform.system.runConditions(scratchFolder(context));
}

CpuTimes runWatched(AppContext &context, void (*test)(AppContext &))
{
    const SystemSource &system = context.platform.system;
    const CpuTimes before = system.cpuTimes();
    test(context);
    const CpuTimes after = system.cpuTimes();
    // A difference needs both readings; if either is unknown, the result is a default CpuTimes
    // instead of a false figure.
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
        context.results.currentWarnings[group] = testWarnings(group, run, watchedConditions(used));
    return used;
}
