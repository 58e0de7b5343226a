#pragma once

#include "common/testrun.h"

#include <QObject>

#include <functional>

// The started program over fake services whose clock moves 10 ms a read.
struct Bench : TestRun<>
{
    Bench();
    // Runs atRead at every clock read, before the clock moves on by step.
    void onClockRead(std::function<void()> atRead, double step = 0.01);
    // The names of the files matching pattern in dir, with the drive flags cleared first.
    QStringList filesOn(const QString &dir, const QString &pattern);
};

// What the test window shows: "cpu", "disk", "scan", "video" (a background other than
// white), "hidden", "not on screen" (shown but not yet mapped), or empty between tests.
QString testWindowActivity(FakeApp &app);

class TestBench : public QObject
{
    Q_OBJECT

private slots:
    void acceptScoreRule_data();
    void acceptScoreRule();
    void testWindowLayout();
    void cpuScoreFromPasses_data();
    void cpuScoreFromPasses();
    void videoCountsPassesOnScreen();
    void videoCountsNoPassWhileIconified();

    void diskScoreWeighsThePhases();
    void plantedScratchNameStays_data();
    void plantedScratchNameStays();
    void usersFilesUnderScratchNamesStay_data();
    void usersFilesUnderScratchNamesStay();
    void twoDiskTestsOnOneDrive();
    void diskCycleMakesOnlyItsFileCalls_data();
    void diskCycleMakesOnlyItsFileCalls();
    void scratchFileHoldsItsLine_data();
    void scratchFileHoldsItsLine();
    void diskErrorLeavesTheScore_data();
    void diskErrorLeavesTheScore();
    void readOnlyScan_data();
    void readOnlyScan();
    void unreadableDevice();
    void diskTestNeedsNoMainWindow();

    void testOrders_data();
    void testOrders();
    void currentComputerAfterARun_data();
    void currentComputerAfterARun();
    void continuousStopsOnKeyDuringPause_data();
    void continuousStopsOnKeyDuringPause();
    void cancelledBurnInChangesNothing();
    void phaseAcrossMidnightEnds_data();
    void phaseAcrossMidnightEnds();
    void allOnTheRealClock();

    void repeatedScoreIsAMeasuredRun_data();
    void repeatedScoreIsAMeasuredRun();
    void autoRepeatStopsOnceSettled_data();
    void autoRepeatStopsOnceSettled();
    void warningRules_data();
    void warningRules();
    void warningsJoinTheBarsTooltipAndDescription();
};
