#pragma once

class TKWBench;

// Counts passes of a fixed mix of string, floating-point and integer work for three
// seconds and offers passes / 6.5 as the CPU score of the current set.
void cpuTest(TKWBench &app);
