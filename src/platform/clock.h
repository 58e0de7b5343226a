#pragma once

// Seconds since local midnight, in single precision; wraps to 0 at midnight.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual float timer() = 0;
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

// Reads the wall clock once, then follows the monotonic clock, so one read is cheap.
class SystemClock final : public Clock
{
public:
    SystemClock();
    float timer() override;

private:
    long long m_offsetNanos; // nanoseconds since midnight minus the monotonic clock
};
