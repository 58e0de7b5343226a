#pragma once

#include "bench/repeatedscore.h"
#include "bench/watchedtest.h"
#include "core/runwarnings.h"
#include "history/verdict.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct AppContext;
struct BenchResults;

struct TestKind
{
    const char *name;  // as the command line and JSON name it
    const char *label; // as the printed line names it
    TestGroup group;
    void (*run)(AppContext &);
    double *(*score)(BenchResults &);
};

// In the order "&All" runs them.
extern const TestKind TestKinds[3];

// What a scripted run measured of one test.
struct Measured
{
    const TestKind *kind;
    QList<qint64> runs;
    CpuTimes used;               // summed over the counted runs
    QList<qint64> warmup;        // the discarded runs before them
    std::optional<bool> settled; // for --repeat auto
    QStringList warnings;
    Verdict usual; // against this machine's kept runs

    qint64 score() const { return medianScore(runs); }
    double spread() const { return spreadPercent(runs); }
    qint64 min() const;
    qint64 max() const;
};

// Each warning once, with the tests it concerns.
QList<std::pair<QString, QList<const TestKind *>>> distinctWarnings(const QList<Measured> &results);
