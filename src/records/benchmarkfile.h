#pragma once

#include "core/windowparts.h"

#include <QByteArray>
#include <QString>

struct AppContext;
struct AppState;
struct Platform;

// What a benchmark file holds, read completely before any of it is used.
struct BenchmarkRecord
{
    double scores[3] = {0, 0, 0};
    QString info[LastInfoField + 1];
    QString drive;
    QString notes; // every line ended by a carriage return
    // The notes up to their first control character, at most 30 characters.
    QString computerName() const;
};

// The DOS path of a benchmark file of that name in benchmarkDir.
QString benchmarkPath(const AppState &state, const QString &name);

// Reads a benchmark file (name without directory, in benchmarkDir) into the set the
// file dialog's title chooses; sets loadFailed and reports its own failures. A failed
// load changes neither set, nor the notes and forms; false then.
bool loadBenchmarkFile(AppContext &context, const QString &name);
// The same for a host file, named by an absolute path in the form of hostname.h (the
// command line's): its bytes name it, a "\" is part of a name.
bool loadBenchmarkHostFile(AppContext &context, const QString &hostPath);
// Writes the current set and this computer's information as NAME in benchmarkDir;
// false when the file could not be written (the old one is left as it was), with the
// DOS error number in error.
bool saveBenchmarkFile(AppContext &context, const QString &name, int *error = nullptr);
// Reads a benchmark file into record alone, no set, form or state touched; failures are
// reported through the platform's dialogs as a load reports them. dosPath is a full DOS
// path, hostPath an absolute host name as loadBenchmarkHostFile takes it.
bool readBenchmarkRecord(Platform &platform, const QString &dosPath, BenchmarkRecord &record);
bool readBenchmarkHostRecord(Platform &platform, const QString &hostPath, BenchmarkRecord &record);
// Reads bytes that a file of that name would hold, exactly as loadBenchmarkFile reads
// the file into the set the file dialog's title chooses.
bool loadBenchmarkBytes(AppContext &context, const QString &name, const QByteArray &bytes);
// The bytes of a benchmark file: scores CPU, DISK, VIDEO; information fields 2 to 14;
// the tested drive; the notes, whose first line names the computer.
QByteArray benchmarkFileBytes(const double scores[3], const QStringList &information,
                              const QString &drive, const QString &notes);
