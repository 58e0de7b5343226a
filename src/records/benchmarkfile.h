#pragma once

#include <QString>

class TKWBench;

// Reads a benchmark file (name without directory, in benchmarkDir) into the set the
// file dialog's title chooses; sets loadFailed and reports its own failures.
void loadBenchmarkFile(TKWBench &app, const QString &name);
// Writes the current set and this computer's information as NAME in benchmarkDir.
void saveBenchmarkFile(TKWBench &app, const QString &name);
