#pragma once

#include "core/benchresults.h"

#include <QString>

// The warnings of a drawn bar, each on a line of its own after a line break, for its
// tooltip; TOTAL's are those of its three tests. Empty when there are none.
QString barWarnings(const BenchResults &results, int group, int set);
// Every warning of the current set, one line each after a line break, for screen readers.
QString warningsDescription(const BenchResults &results);
