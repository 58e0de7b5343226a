#include "clock.h"

#include <QDateTime>
#include <ctime>

namespace {
long long monotonicNanos()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
} // namespace

void SystemClock::rest(float seconds)
{
    if (seconds <= 0)
        return;
    const long long nanos = (long long)(double(seconds) * 1e9);
    timespec wait{time_t(nanos / 1000000000LL), long(nanos % 1000000000LL)};
    // A signal ends the rest early; the caller's wait on the clock then sees it.
    nanosleep(&wait, nullptr);
}

SystemClock::SystemClock()
    : m_offsetNanos(QTime::currentTime().msecsSinceStartOfDay() * 1000000LL - monotonicNanos())
{
}
