#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One test of a kept run: every run it made and what they came to.
struct KeptTest
{
    QString test; // "cpu", "disk" or "video"
    QList<qint64> runs;
    qint64 median = 0;
    std::optional<double> spread; // interquartile range / median in percent, when repeated
    int count = 0;
    std::optional<bool> settled; // for runs repeated until they settle
    QStringList warnings;
    // Against this machine's usual when the run was made: "usual", "higher", "lower" or
    // "unknown", with the median and number of the runs it was compared with.
    QString verdict = QStringLiteral("unknown");
    qint64 baselineMedian = 0;
    int baselineCount = 0;

    bool operator==(const KeptTest &) const = default;
};

// A finished run as the history keeps it.
struct KeptRun
{
    qint64 id = 0;        // given by the store
    QString uid;          // given once when the run is first kept, the same in every history
    QDateTime time;       // local time with its offset from UTC
    QString source;       // "run" for a measured run, "import" for a benchmark file
    QString program;      // "TKW-Windows-Benchmark"
    QString version;      // the program's
    QString scoreVersion; // of the scoring; scores of different ones do not compare
    QString host;
    QString machineId; // a hash of the machine's id with its processor model
    QString cpuModel;
    int logicalCores = 0;
    qint64 memoryTotal = 0; // bytes
    QString kernel;
    QString distribution;
    QString qtVersion;
    QString displayPlatform;
    QString videoDriver;
    QString driveLetter; // "C:"
    QString driveHostPath;
    QString driveFileSystem;
    std::optional<bool> driveMemoryBacked;
    QString repeat; // "1", "5", "auto"
    int warmup = 0; // runs of each test counted in no score, not kept
    QList<KeptTest> tests;
    std::optional<qint64> total;
    QString conditions; // the run's conditions, a JSON object as --run --json prints them
    QString computerName;
    QStringList information; // information fields 2 to 14
    QString notes;

    bool operator==(const KeptRun &) const = default;

    const KeptTest *test(const QString &name) const
    {
        for (const KeptTest &kept : tests) {
            if (kept.test == name)
                return &kept;
        }
        return nullptr;
    }
    int warningCount() const
    {
        QStringList distinct;
        for (const KeptTest &kept : tests) {
            for (const QString &warning : kept.warnings) {
                if (!distinct.contains(warning))
                    distinct << warning;
            }
        }
        return int(distinct.size());
    }
};
