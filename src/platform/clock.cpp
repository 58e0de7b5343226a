#include "clock.h"

#include <QDateTime>
#include <ctime>

namespace {
constexpr double SecondsPerDay = 86400.0;

long long monotonicNanos()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
} // namespace

float secondsSince(float start, float now)
{
    float elapsed = now - start;
    if (elapsed < 0)
        elapsed += float(SecondsPerDay);
    return elapsed;
}

SystemClock::SystemClock()
    : m_anchorSeconds(QTime::currentTime().msecsSinceStartOfDay() / 1000.0),
      m_anchorNanos(monotonicNanos())
{
}

float SystemClock::timer()
{
    double seconds = m_anchorSeconds + (monotonicNanos() - m_anchorNanos) * 1e-9;
    if (seconds >= SecondsPerDay)
        seconds -= SecondsPerDay * int(seconds / SecondsPerDay);
    return float(seconds);
}
