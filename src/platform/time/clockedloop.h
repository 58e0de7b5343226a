#pragma once

#include <QtGlobal>

class Clock;
class FastRandom;
class Random;
class SystemClock;

// A timing loop that takes the clock and the generator as the types they are, so that a
// pass calls them directly instead of through their interfaces.
class ClockedLoop
{
public:
    virtual qint64 run(SystemClock &clock, FastRandom &random) = 0;
    virtual qint64 run(Clock &clock, Random &random) = 0;

protected:
    ~ClockedLoop() = default;
};
