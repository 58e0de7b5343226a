#pragma once

#include "core/benchresults.h"

#include <QString>

#include <optional>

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

// Set's score for group as a multiple of the other set's: only where both sets have a
// result for it (TOTAL only where both have all three).
std::optional<double> multiple(const BenchResults &results, int group, int set);
// The current set's multiples of the reference, over the tests both have, as one: their
// geometric mean. None without a test in common.
std::optional<double> overallMultiple(const BenchResults &results);
// A score exactly, with digit grouping: 1,018,993 or 5.99.
QString scoreText(double score);
// A multiple as the program shows it everywhere: three significant figures with their
// trailing zeros and digit grouping, 5,000 or 1.00 or 0.00150; beyond 10^15 (or below
// 10^-15) in scientific form, 1.23e18. Never inf or nan: those give a dash.
QString ratioText(double ratio);

// A drawn bar in words, for the pointer over it: test, set, exact score and, when the
// other set has a score for the test, how many times the other's it is.
QString barTip(const BenchResults &results, int group, int set);
// The overall multiple in words: what it is the mean of, and of which computer.
QString overallTip(const BenchResults &results);
// Every drawn bar, one line each with its test, set, score and multiple, for screen
// readers; withOverall adds the overall multiple.
QString resultsDescription(const BenchResults &results, bool withOverall = false);
