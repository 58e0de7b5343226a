#pragma once

#include "core/benchresults.h"

#include <QtGlobal>

struct AppContext;

// "Run &History...": the history window, made on first use and read again each time.
void showRunHistory(AppContext &context);
// "&Keep Run History": turns the keeping of runs on or off.
void toggleKeepHistory(AppContext &context);
// Whether runs are kept, for the item's check mark.
bool keepingHistory(AppContext &context);
