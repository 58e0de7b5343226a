#include "benchmarkfile.h"

#include "app/tkwbench.h"

void loadBenchmarkFile(TKWBench &app, const QString &)
{
    app.state().loadFailed = 1;
}
