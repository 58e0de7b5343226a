#include "clock.h"

#include <QDateTime>
#include <ctime>

namespace {
constexpr long long NanosPerDay = 86400LL * 1000000000LL;

long long monotonicNanos()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
} // namespace

SystemClock::SystemClock()
    : m_offsetNanos(QTime::currentTime().msecsSinceStartOfDay() * 1000000LL - monotonicNanos())
{
}

// Whole nanoseconds up to the one conversion: the fewer steps after the clock read, the
// less the read costs a loop that tests the time every pass.
float SystemClock::timer()
{
    long long nanos = monotonicNanos() + m_offsetNanos;
    if (nanos >= NanosPerDay)
        nanos %= NanosPerDay;
    return float(double(nanos) * 1e-9);
}
