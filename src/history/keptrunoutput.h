#pragma once

#include "platform/history/keptrun.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// A kept run as --run --json prints a run, with its id.
QJsonObject keptRunJson(const KeptRun &run);
// --history --json: an array of the runs' objects.
QString keptRunsJson(const QList<KeptRun> &runs);
// --history --csv and the window's export: a header line, then a line per run.
QString keptRunsCsv(const QList<KeptRun> &runs);
// --history: a line per run.
QString keptRunsText(const QList<KeptRun> &runs);
// The per-test "history" object of the JSON: verdict, baselineMedian, baselineCount.
QJsonObject verdictJson(const QString &verdict, qint64 baselineMedian, int baselineCount);
