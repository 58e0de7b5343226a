#pragma once

#include "platform/system/runconditions.h"

#include <QList>
#include <QString>

#include <optional>

// The tests by the graphs' group numbers.
enum TestGroup : int { CpuGroup = 0, DiskGroup = 1, VideoGroup = 2 };

// When a score is fit for comparison: the limits every warning is decided by.
namespace WarningLimits {
// A test keeps its score while other processes leave it a processor of its own: less than
// that moves the score (see docs/performance.md), a busy processor more or less does not.
constexpr double OwnProcessorShare = 1;
// Time the hypervisor took from this machine, in percent of all processors' time.
constexpr double StealPercent = 2;
// The spread (interquartile range / median) a repeated test settles at.
constexpr double SettledSpreadPercent = 3;
} // namespace WarningLimits

// What one test's runs met beyond the run's conditions.
struct TestConditions
{
    std::optional<double> otherProcessesPercent; // of one processor
    // Only for runs repeated until they settle.
    std::optional<bool> settled;
    double spreadPercent = 0;
    int runs = 1;
    int processors = 0; // online while the test ran; 0 = not known
    std::optional<double> stealPercent;
};

// The share of the processors others used and the hypervisor took while the test ran.
TestConditions watchedConditions(const CpuTimes &used);
// Whether other processes left a test less than a processor of its own.
bool busyBeyondOwnProcessor(double otherProcessesPercent, int processors);

// The warnings of one test, each a sentence with its reason; none on a quiet machine.
QStringList testWarnings(TestGroup test, const RunConditions &run,
                         const TestConditions &conditions);
