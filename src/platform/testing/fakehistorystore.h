/*
 * Holds runs in a list so tests need no real history. Recording appends a copy under a fresh id,
 * and listing, lookup, removal and medians all work on that same list, which a test may also fill
 * or read directly. The keeping switch is only stored and reported back; recording does not
 * consult it.
 */
#pragma once

#include "platform/history/historystore.h"

#include <algorithm>

// A history in memory; failOnRecord makes every recording fail with that text.
class FakeHistoryStore final : public HistoryStore
{
public:
    bool keeping() override { return keep; }
    bool setKeeping(bool value, QString &) override
    {
        keep = value;
        return true;
    }
    qint64 record(const KeptRun &run, QString &error) override
    {
        if (!failOnRecord.isEmpty()) {
            error = failOnRecord;
            return 0;
        }
        KeptRun kept = run;
        // Ids start at 1 and are not reused after a removal, so 0 stays free to mean a failed
        // recording.
        kept.id = ++m_lastId;
        stored << kept;
        return kept.id;
    }
    QList<KeptRun> runs(bool, QString &) override
    {
        QList<KeptRun> newest = stored;
        std::stable_sort(newest.begin(), newest.end(), [](const KeptRun &a, const KeptRun &b) {
            // Newest first; of runs with equal times the one with the higher id leads.
            return a.time != b.time ? a.time > b.time : a.id > b.id;
        });
        return newest;
    }
    std::optional<KeptRun> run(qint64 id, QString &) override
    {
        for (const KeptRun &run : stored) {
            if (run.id == id)
                return run;
        }
        return std::nullopt;
    }
    bool remove(const QList<qint64> &ids, QString &) override
    {
        stored.removeIf([&](const KeptRun &run) { return ids.contains(run.id); });
        return true;
    }
    QList<qint64> recentMedians(const QString &machineId, const QString &test,
                                const QString &fileSystem, const QString &displayPlatform,
                                int count, QString &error) override
    {
        QList<qint64> medians;
        for (const KeptRun &run : runs(false, error)) {
            const KeptTest *kept = run.test(test);
            // Runs come newest first, so with a count of 2 and five matches the two newest medians
            // are returned.
            if (kept && run.source == QLatin1String("run") && run.machineId == machineId &&
                run.driveFileSystem == fileSystem && run.displayPlatform == displayPlatform &&
                medians.size() < count)
                medians << kept->median;
        }
        return medians;
    }
    QString takeNotice() override
    {
        QString taken;
        // The swap leaves notice empty, so a notice is handed out once.
        taken.swap(notice);
        return taken;
    }

    bool keep = true;
    QString failOnRecord;
    QString notice;
    QList<KeptRun> stored;

private:
    qint64 m_lastId = 0;
};
