#pragma once

#include <QList>
#include <QString>

struct AppContext;
struct CommandLine;
struct Measured;
struct RunConditions;

// The JSON object of a scripted run.
QString jsonText(AppContext &context, const CommandLine &command, const RunConditions &run,
                 const QList<Measured> &results, const qint64 *total);
