#pragma once

#include "common/testrun.h"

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
