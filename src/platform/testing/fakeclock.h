#pragma once

#include "platform/time/clock.h"

#include <functional>

// A clock that moves on by a programmed step at every read; wraps at midnight.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(double start = 36000.0, double step = 0.001) : m_now(start), m_step(step) {}

    float timer() override
    {
        ++m_reads;
        const double now = m_now;
        m_now += m_stepFunction ? m_stepFunction(m_reads) : m_step;
        while (m_now >= 86400.0)
            m_now -= 86400.0;
        return float(now);
    }

    void setTime(double seconds) { m_now = seconds; }
    void setStep(double step) { m_step = step; }
    // Step after the n-th read (n counts from 1), in place of the fixed step.
    void setStepFunction(std::function<double(long long)> step)
    {
        m_stepFunction = std::move(step);
    }
    long long reads() const { return m_reads; }
    double now() const { return m_now; }

private:
    double m_now;
    double m_step;
    long long m_reads = 0;
    std::function<double(long long)> m_stepFunction;
};
