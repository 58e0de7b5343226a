#pragma once

#include "core/windowparts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct AppContext;

// What a benchmark file holds, read completely before any of it is used.
struct BenchmarkRecord
{
    double scores[3] = {0, 0, 0}; // CPU, DISK, VIDEO
    QString info[LastInfoField + 1];
    QString drive;
    QString notes; // each line ended by a carriage return
};

// Reads a benchmark file (name without directory, in benchmarkDir) into the set the
// file dialog's title chooses; sets loadFailed and reports its own failures. A failed
// load changes neither set, nor the notes and forms; false then.
bool loadBenchmarkFile(AppContext &context, const QString &name);
// The same for a host file, named by an absolute path in the form of hostname.h (the
// command line's): its bytes name it, a "\" is part of a name.
bool loadBenchmarkHostFile(AppContext &context, const QString &hostPath);
// Writes the current set and this computer's information as NAME in benchmarkDir;
// false when the file could not be written (the old one is left as it was).
bool saveBenchmarkFile(AppContext &context, const QString &name);
// Reads a host file as loadBenchmarkHostFile does, failures reported alike, without
// using it: for a program that keeps what files hold.
bool readBenchmarkHostRecord(AppContext &context, const QString &hostPath, BenchmarkRecord &record);
// Reads bytes that a file of that name would hold, exactly as loadBenchmarkFile reads
// the file into the set the file dialog's title chooses.
bool loadBenchmarkBytes(AppContext &context, const QString &name, const QByteArray &bytes);
// The bytes of a benchmark file: scores CPU, DISK, VIDEO; information fields 2 to 14;
// the tested drive; the notes, whose first line names the computer.
QByteArray benchmarkFileBytes(const double scores[3], const QStringList &information,
                              const QString &drive, const QString &notes);
