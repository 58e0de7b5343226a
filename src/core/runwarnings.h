#pragma once

#include "platform/system/runconditions.h"

#include <QList>
#include <QString>

#include <optional>

// The tests by the graphs' group numbers.
enum TestGroup : int { CpuGroup = 0, DiskGroup = 1, VideoGroup = 2 };

// When a score is fit for comparison: the limits every warning is decided by.
namespace WarningLimits {
// Other processes above this share of one processor during a test.
constexpr double OtherProcessesPercent = 10;
// The spread (interquartile range / median) a repeated test settles at.
constexpr double SettledSpreadPercent = 3;
} // namespace WarningLimits

// What one test's runs met beyond the run's conditions.
struct TestConditions
{
    std::optional<double> otherProcessesPercent;
    // Only for runs repeated until they settle.
    std::optional<bool> settled;
    double spreadPercent = 0;
    int runs = 1;
};

// The warnings of one test, each a sentence with its reason; none on a quiet machine.
QStringList testWarnings(TestGroup test, const RunConditions &run,
                         const TestConditions &conditions);
