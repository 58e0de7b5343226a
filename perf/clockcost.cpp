/*
 * Times twenty million reads of the program's clock through its interface and as many bare
 * clock_gettime calls, and reports the average nanoseconds of each.
 */
#include "perfmeasures.h"

#include "platform/time/clock.h"

#include <chrono>
#include <ctime>

namespace {
template <typename Read> double nanosPerRead(Read read)
{
    constexpr int Reads = 20'000'000;
    // Being volatile, it forces a store for each read, so the compiler cannot drop the results or
    // the loop.
    volatile float sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Reads; ++i)
        sink = read();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    (void)sink;
    return std::chrono::duration<double, std::nano>(elapsed).count() / Reads;
}
} // namespace

Measure measureClock()
{
    SystemClock systemClock;
    Clock &clock = systemClock; // through the interface, as the tests read it
    const double ours = nanosPerRead([&] { return clock.timer(); });
    const double bare = nanosPerRead([] {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return float(ts.tv_nsec);
    });
    return {"clock read", ours, bare, "ns per read", 1.1, false};
}
