#pragma once

#include "compare/comparisonset.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct BenchmarkRecord;
struct Platform;

// Fills set with the kept run of the history whose ID is given; false with error set
// when there is none. The history store puts its own loader here.
using HistorySetLoader = std::function<bool(const QString &id, ComparisonSet &set, QString &error)>;
// The loader while no history is kept: every ID fails.
bool noHistorySets(const QString &id, ComparisonSet &set, QString &error);

// The prefix that names a kept run of the history instead of a file: "history:ID".
inline const QString HistoryPrefix = QStringLiteral("history:");

// Loads the sets of a comparison: benchmark files, the JSON a scripted run printed (its
// runs included), and kept runs of the history through its loader. Every failure is
// reported through the platform's dialogs, as the benchmark file reader reports its own.
class ComparisonSources
{
public:
    explicit ComparisonSources(Platform &platform, HistorySetLoader history = noHistorySets);

    // A set as the command line names it: "history:ID"; else the host file relative to
    // the shell's folder, as `tkwbench FILE.TKW` takes it, and where there is no such
    // file, a DOS name in the program's folder.
    bool loadNamed(const QString &argument, ComparisonSet &set);
    // A file by its full DOS path, as the program's file dialog gives it.
    bool loadDosFile(const QString &dosPath, ComparisonSet &set);
    // The name loadNamed's messages concern, as shown: the absolute host name, or the
    // argument itself where it names no host file.
    QString shownName(const QString &argument) const;

private:
    bool loadHost(const QString &hostPath, ComparisonSet &set);
    bool loadHistory(const QString &id, ComparisonSet &set);
    bool fromBytes(const QByteArray &bytes, int error, const QString &shown,
                   const std::function<bool(BenchmarkRecord &)> &readRecord, ComparisonSet &set);

    Platform &m_platform;
    HistorySetLoader m_history;
};

// A set from the JSON object a scripted run printed; false when the text is none.
bool runOutputSet(const QByteArray &json, ComparisonSet &set, QString &error);
