#pragma once

#include "core/runwarnings.h"

struct AppContext;

// The host folder the disk test makes its scratch files in: the test drive's current
// directory, which may be a mount of its own below the drive's root.
QString scratchFolder(AppContext &context);
// The conditions the system reports at the start of a run, those of the scratch folder's
// file system included.
RunConditions startConditions(AppContext &context);
// Runs one test and returns the processor time that all processors and this process
// used meanwhile.
CpuTimes runWatched(AppContext &context, void (*test)(AppContext &));
// Runs one test of a menu command; when it stores a new score, that score's warnings
// replace the test's old ones. Returns the processor time used meanwhile, as runWatched.
CpuTimes runWithWarnings(AppContext &context, TestGroup group, void (*test)(AppContext &),
                         const RunConditions &run);
