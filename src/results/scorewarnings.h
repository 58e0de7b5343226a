#pragma once

#include "core/benchresults.h"

#include <QString>

// The warnings of a drawn bar, each on a line of its own after a line break, for its
// tooltip, then how it departs from this machine's usual; TOTAL's warnings are those of
// its three tests, each after the tests it is for ("CPU, VIDEO: ..."). Empty when there
// is nothing to say.
QString barWarnings(const BenchResults &results, int group, int set);
// The warnings of the tests the overall multiple is the mean of, each after the tests it
// is for, in the same form.
QString overallWarnings(const BenchResults &results);
// Every warning and departure of the current set, one line each after a line break, for
// screen readers.
QString warningsDescription(const BenchResults &results);
