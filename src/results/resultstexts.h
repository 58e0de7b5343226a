#pragma once

#include "benchresults.h"

#include <QString>

// The groups of the graphs: 0 CPU, 1 DISK, 2 VIDEO, 3 TOTAL.
constexpr int TotalGroup = 3;
QString groupName(int group);
double groupScore(const BenchResults &results, int group, int set);
// Whether the group's bar of set is drawn: a score above 2, TOTAL only with all three.
bool hasResult(const BenchResults &results, int group, int set);

// A drawn bar in words, for the pointer over it: test, set, exact score and, when the
// other set has a score for the test, how many times the other's it is.
QString barTip(const BenchResults &results, int group, int set);
// Every drawn bar, one line each with its test, set and score, for screen readers.
QString resultsDescription(const BenchResults &results);
