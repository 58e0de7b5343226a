/*
 * Finds once, at construction, how far local time since midnight lies from the monotonic clock.
 */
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

SystemClock::SystemClock()
    : m_offsetNanos(QTime::currentTime().msecsSinceStartOfDay() * 1000000LL - monotonicNanos())
{
}
