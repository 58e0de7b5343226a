#pragma once

#include <QList>
#include <QString>

struct CommandLine;
struct Measured;

// The lines a scripted run prints: one per test, and TOTAL when there is one.
QString textLines(const QList<Measured> &results, const CommandLine &command, const qint64 *total);

// One stderr line per warning, naming the tests it concerns.
QString warningLines(const QList<Measured> &results);
