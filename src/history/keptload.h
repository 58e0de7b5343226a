#pragma once

#include "core/benchresults.h"

#include <QtGlobal>

struct AppContext;

// Loads a kept run into set exactly as a benchmark file of its scores, information and
// notes loads there; false (reported) when it cannot be read.
bool loadKeptRun(AppContext &context, qint64 id, ResultSet set);
