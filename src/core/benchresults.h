#pragma once

#include <QString>
#include <QStringList>

enum ResultSet { CURRENT = 0, REFERENCE = 1 };

// The one results model: the current and the reference computer side by side.
// A score of 2 or less is no result.
struct BenchResults
{
    double cpu[2] = {0, 0};
    double disk[2] = {0, 0};
    double video[2] = {0, 0};
    double total[2] = {0, 0};
    int validCount[2] = {0, 0};
    double maxScore[2] = {0, 0};
    QString computerName[2];
    double graphScale = 0;
    // Why a current score may not compare, by test (0 CPU, 1 DISK, 2 VIDEO), as the run
    // that measured it found the machine.
    QStringList currentWarnings[3];
    // How a current score departs from this machine's usual, by test, as the run that
    // measured it found the history ("31 % below this machine's usual ..."); empty when
    // it is usual or there is too little history to tell.
    QString currentDeparture[3];
};
