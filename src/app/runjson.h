#pragma once

#include <QList>
#include <QString>

class QDateTime;
struct AppContext;
struct CommandLine;
struct Measured;
struct RunConditions;

// The JSON object of a scripted run.
QString jsonText(AppContext &context, const CommandLine &command, const RunConditions &run,
                 const QList<Measured> &results, const qint64 *total);

// ISO 8601 with the UTC offset; Qt writes "Z" for UTC, a numeric offset reads the same
// everywhere else too.
QString isoTimeWithOffset(const QDateTime &time);
