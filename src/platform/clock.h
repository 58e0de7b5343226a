#pragma once

// Seconds since local midnight, in single precision; wraps to 0 at midnight.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual float timer() = 0;
};

// Seconds from start to now, across the wrap at midnight.
float secondsSince(float start, float now);

// Reads the wall clock once, then follows the monotonic clock, so one read is cheap.
class SystemClock final : public Clock
{
public:
    SystemClock();
    float timer() override;

private:
    double m_anchorSeconds; // seconds since midnight at the anchor
    long long m_anchorNanos; // monotonic clock at the anchor
};
