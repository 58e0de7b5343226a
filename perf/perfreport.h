#pragma once

#include <QString>
#include <vector>

// One measure of the program beside its baseline.
struct Measure
{
    QString name;
    double ours;
    double baseline;
    QString unit;
    // Goal on ours / baseline (or on ours alone where baseline is 0).
    double goal;
    bool higherIsBetter;
    // Where not 0, the ratio as measured round by round (see rounds.h), in place of
    // ours / baseline.
    double ratio = 0;
    // The goal is on ours - baseline, shown in the ratio's column.
    bool difference = false;
    // The goal is on ours alone; the baseline is shown beside it.
    bool absolute = false;
};

void printReport(const std::vector<Measure> &measures);
