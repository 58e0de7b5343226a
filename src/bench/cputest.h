#pragma once

#include <QtGlobal>

class Clock;
class FastRandom;
class Random;
class SystemClock;
struct AppContext;

// The measured phase of the CPU test: the passes completed in three seconds, the clock
// read once a pass. Made for the machine's own clock and generator, called directly so
// that a pass costs its work and not the calls, and for any clock and generator.
template <typename ClockType, typename RandomType>
qint64 measuredPasses(ClockType &clock, RandomType &random);
extern template qint64 measuredPasses(SystemClock &clock, FastRandom &random);
extern template qint64 measuredPasses(Clock &clock, Random &random);

// Counts passes of a fixed mix of string, floating-point and integer work for three
// seconds and offers passes / 6.5 as the CPU score of the current set.
void cpuTest(AppContext &context);
