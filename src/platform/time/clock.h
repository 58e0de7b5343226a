#pragma once

#include <ctime>

// Seconds since local midnight, in single precision; wraps to 0 at midnight.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual float timer() = 0;
    // Gives the processor up for about seconds, where this is the machine's clock; a wait
    // on the clock that rests first leaves a following measurement a processor as cool
    // and as free as a fresh program's. Other clocks do not pass time by resting.
    virtual void rest(float seconds) { (void)seconds; }
};

// Seconds from start to now, across the wrap at midnight. Inline, because the tests'
// loops call it once a pass.
inline float secondsSince(float start, float now)
{
    float elapsed = now - start;
    if (elapsed < 0)
        elapsed += 86400.0f;
    return elapsed;
}

// Reads the wall clock once, then follows the monotonic clock, so one read is cheap. Inline,
// and whole nanoseconds up to one conversion to single precision: a loop that tests the time
// every pass waits for the steps between the read and its test.
class SystemClock final : public Clock
{
public:
    SystemClock();
    void rest(float seconds) override;
    float timer() override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        long long nanos = ts.tv_sec * 1000000000LL + ts.tv_nsec + m_offsetNanos;
        if (nanos >= NanosPerDay)
            nanos %= NanosPerDay;
        return float(nanos) * 1e-9f;
    }

private:
    static constexpr long long NanosPerDay = 86400LL * 1000000000LL;
    long long m_offsetNanos; // nanoseconds since midnight minus the monotonic clock
};
