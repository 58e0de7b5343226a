#pragma once

#include "platform/system/runconditions.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// The conditions of a run as its JSON object and its kept record give them: those at
// its start, and each test's share of the processors by name ("cpu", "disk", "video").
QJsonObject runConditionsJson(const RunConditions &run,
                              const QList<std::pair<QString, CpuTimes>> &tests);
