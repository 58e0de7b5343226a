#pragma once

#include <QtGlobal>

class Clock;
class Random;
class TKWBench;

// The measured phase of the CPU test: the passes completed in three seconds, the clock
// read once a pass.
qint64 measuredPasses(Clock &clock, Random &random);

// Counts passes of a fixed mix of string, floating-point and integer work for three
// seconds and offers passes / 6.5 as the CPU score of the current set.
void cpuTest(TKWBench &app);
