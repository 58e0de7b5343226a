#pragma once

#include <QList>
#include <QtGlobal>

// The score of repeated runs: the middle run, for an even count the lower of the two
// middle runs, so that the score is always one that a run measured.
qint64 medianScore(QList<qint64> runs);
// The interquartile range over the median score, in percent; 0 for fewer than two runs.
double spreadPercent(QList<qint64> runs);
// The quantile p of sorted values, linear between neighbouring values.
double quantile(const QList<qint64> &sorted, double p);
