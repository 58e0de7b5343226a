#pragma once

#include "core/benchresults.h"

#include <QString>

// The warnings of a drawn bar, each on a line of its own after a line break, for its
// tooltip, then how it departs from this machine's usual; TOTAL's warnings are those of
// its three tests. Empty when there is nothing to say.
QString barWarnings(const BenchResults &results, int group, int set);
// Every warning and departure of the current set, one line each after a line break, for
// screen readers.
QString warningsDescription(const BenchResults &results);
