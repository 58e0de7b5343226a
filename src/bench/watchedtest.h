#pragma once

#include "core/runwarnings.h"

struct AppContext;

// The conditions the system reports at the start of a run, the test drive's included.
RunConditions startConditions(AppContext &context);
// Runs one test and returns the processor time that all processors and this process
// used meanwhile.
CpuTimes runWatched(AppContext &context, void (*test)(AppContext &));
// Runs one test of a menu command; when it stores a new score, that score's warnings
// replace the test's old ones. Returns the processor time used meanwhile, as runWatched.
CpuTimes runWithWarnings(AppContext &context, TestGroup group, void (*test)(AppContext &),
                         const RunConditions &run);
