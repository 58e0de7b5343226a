#pragma once

#include "platform/system/termination.h"
#include "platform/time/clock.h"

// True while no more than seconds have passed since start and no signal asked the program
// to end; reads the clock once. Measured across midnight, so a phase that spans it ends on
// time.
template <typename ClockType>
inline bool withinSeconds(ClockType &clock, float start, float seconds)
{
    return secondsSince(start, clock.timer()) <= seconds && terminationSignal() == 0;
}
