#pragma once

#include "core/runstatistics.h"

#include <QList>
#include <QtGlobal>

#include <functional>

// How often `--repeat auto` runs a test: at least Minimum times, at most Maximum, and
// between them until the spread is at most WarningLimits::SettledSpreadPercent.
namespace AutoRepeat {
constexpr int Minimum = 3;
constexpr int Maximum = 15;
} // namespace AutoRepeat

enum class RepeatEnd { Settled, Unsettled, Failed };
// Calls run (which measures once and returns false when the test failed) until the runs
// settle or the most runs are made, appending each measured score to runs.
RepeatEnd repeatUntilSettled(const std::function<bool(qint64 &score)> &run, QList<qint64> &runs);
