#pragma once

#include "core/benchresults.h"

#include <QString>

// A score of this or less is no result.
constexpr double NoResult = 2;
// The TOTAL of set: the whole part of the mean of its three scores.
double totalOf(const BenchResults &results, int set);
// How many of set's three tests have a result; TOTAL is one only with all three.
int resultCount(const BenchResults &results, int set);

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
