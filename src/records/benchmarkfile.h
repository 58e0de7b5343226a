#pragma once

#include <QString>

class TKWBench;

// Reads a benchmark file (name without directory) into the set the file dialog's
// title chooses; sets loadFailed.
void loadBenchmarkFile(TKWBench &app, const QString &name);
