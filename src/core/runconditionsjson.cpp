/*
 * Builds one JSON object from the conditions of a run and the processor times of its tests.
 * Optional values pass through orNull, so an unknown one stays visible as null under its key
 * instead of dropping out. The two percentages of a test go through tenths before that.
 */
#include "runconditionsjson.h"

#include <QJsonValue>

#include <cmath>
#include <optional>

namespace {
template <typename T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Rounds to one decimal by scaling: 12.34 becomes 123.4, rounds to 123 and gives 12.3. An empty
// value is handed on empty, so that orNull still writes null.
std::optional<double> tenths(std::optional<double> percent)
{
    return percent ? std::optional<double>(std::round(*percent * 10) / 10) : percent;
}
} // namespace

QJsonObject runConditionsJson(const RunConditions &run,
                              const QList<std::pair<QString, CpuTimes>> &tests)
{
    QJsonObject perTest;
    // insert replaces the value of a key that is already there, so of two tests with the same name
    // the later one remains.
    for (const auto &[name, used] : tests)
        perTest.insert(name, QJsonObject{{"otherProcessesPercent",
                                          orNull(tenths(otherProcessesPercent(used)))},
                                         {"stealPercent", orNull(tenths(stealPercent(used)))}});
    const DriveConditions &drive = run.drive;
    return QJsonObject{{"loadAverage", orNull(run.loadAverage)},
                       {"governor", orNull(run.governor)},
                       {"currentFrequencyMHz", orNull(run.currentFrequencyMHz)},
                       {"maximumFrequencyMHz", orNull(run.maximumFrequencyMHz)},
                       {"powerSource", orNull(run.powerSource)},
                       {"virtualMachine", orNull(run.virtualMachine)},
                       {"displayPlatform", orNull(run.displayPlatform)},
                       {"displayServer", orNull(run.displayServer)},
                       {"drive", QJsonObject{{"fileSystemType", orNull(drive.fileSystemType)},
                                             {"device", orNull(drive.device)},
                                             {"memoryBacked", orNull(drive.memoryBacked)}}},
                       {"tests", perTest}};
}
