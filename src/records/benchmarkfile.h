#pragma once

#include <QString>

struct AppContext;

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
