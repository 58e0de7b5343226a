#pragma once

#include "perfreport.h"

Measure measureCpuLoop();
std::vector<Measure> measureDiskCycles();
// Need a QApplication.
Measure measureVideoPass();
std::vector<Measure> measureShowResults();
std::vector<Measure> measureFileList();
// Need a QApplication.
std::vector<Measure> measureCompare();

Measure measureClock();
// Needs DISPLAY with the DAMAGE extension, or QT_QPA_PLATFORM=offscreen.
std::vector<Measure> measureStartUp();
// Runs the program's own CPU test five times.
Measure measureRepeatability();
// The CPU score of the bare loop of measureCpuLoop: its passes in three seconds / 6.5.
double bareCpuScore();
// The spread of five runs of the program's CPU test against five of the bare loop, in turns,
// as the medians of seven such rounds.
Measure measureSpreadAgainstBare();
// The run history of 10,000 runs: keeping a run, the window, --history --json of executable.
// Need a QApplication.
std::vector<Measure> measureHistory(const char *executable);
