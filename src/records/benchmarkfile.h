#pragma once

#include <QString>

class TKWBench;

// Reads a benchmark file (name without directory, in benchmarkDir) into the set the
// file dialog's title chooses; sets loadFailed and reports its own failures. A failed
// load changes neither set, nor the notes and forms; false then.
bool loadBenchmarkFile(TKWBench &app, const QString &name);
// Writes the current set and this computer's information as NAME in benchmarkDir;
// false when the file could not be written (the old one is left as it was).
bool saveBenchmarkFile(TKWBench &app, const QString &name);
