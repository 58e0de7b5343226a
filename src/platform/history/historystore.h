#pragma once

#include "platform/history/keptrun.h"

#include <QList>
#include <QString>

#include <optional>

// The runs kept on this machine. Reads never make a history that is not there; the
// first run recorded does. Errors come back as texts for the user, never as exceptions.
class HistoryStore
{
public:
    virtual ~HistoryStore() = default;

    // Whether finished runs are kept: the user's choice, kept in a settings file of its
    // own; on until the user turns it off.
    virtual bool keeping() = 0;
    virtual bool setKeeping(bool keep, QString &error) = 0;

    // Keeps run, its tests and all, in one transaction: its id, or 0 with error set.
    virtual qint64 record(const KeptRun &run, QString &error) = 0;
    // Every kept run, newest first; unless full only what a list shows: the time, source,
    // host, machine, processor, display, drive, computer, total and each test's median,
    // count and warnings.
    virtual QList<KeptRun> runs(bool full, QString &error) = 0;
    // One kept run, complete, with every test's runs.
    virtual std::optional<KeptRun> run(qint64 id, QString &error) = 0;
    virtual bool remove(const QList<qint64> &ids, QString &error) = 0;
    // The medians of test in the last count runs kept of machine on a drive of that
    // file system under that display platform, newest first.
    virtual QList<qint64> recentMedians(const QString &machineId, const QString &test,
                                        const QString &fileSystem, const QString &displayPlatform,
                                        int count, QString &error) = 0;
    // What opening the history found and did, said once: a file moved aside, a history
    // of a newer version that is read but not written. Empty when there is nothing to say.
    virtual QString takeNotice() = 0;
};
