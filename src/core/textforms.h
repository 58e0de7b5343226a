#pragma once

#include <QString>

class QDateTime;

// ISO 8601 to the second with the UTC offset as +HH:MM: Qt writes "Z" for UTC, and a
// numeric offset reads the same everywhere else too.
QString isoTimeWithOffset(const QDateTime &time);

// A CSV field, quoted where it holds a comma, a quote or a line break.
QString csvField(const QString &field);
