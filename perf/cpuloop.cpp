/*
 * Compares the pass rate of the program's CPU test with that of a hand-written loop doing the same
 * work. Both are timed from outside and divided by the seconds they really took, then handed to
 * alternatingMedians for the rates and their ratio. The bare loop also serves on its own as a
 * score.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "bench/cputest.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

namespace {
// Volatile, so sin and exp of 1 are computed in each pass and not folded into constants.
volatile float g_one = 1.0f;
volatile float g_sink;

// Emits no instruction but tells the compiler the value is used and may change, so the counter's
// increments cannot be merged or removed.
inline void keepAlive(std::uint16_t &value)
{
    asm volatile("" : "+r"(value));
}

inline void keepAlive(const char *memory)
{
    asm volatile("" : : "r"(memory) : "memory");
}

long long monotonicNanos()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The measured pass of the CPU test written plainly: the same strings, one xorshift value,
// sin and exp of 1, two 16-bit counters and one clock_gettime a pass, for three seconds.
long long barePasses()
{
    constexpr long long Duration = 3'000'000'000LL;
    const std::string emptyText;
    std::string secondText;
    std::string workText;
    std::uint32_t state = 0x2545F491u;
    float accumulator = 0;
    std::uint16_t counter1 = 0;
    std::uint16_t counter2 = 0;
    long long passes = 0;
    const long long start = monotonicNanos();
    while (monotonicNanos() - start <= Duration) {
        ++passes;
        secondText = emptyText;
        workText = std::string(9000, ' ');
        keepAlive(workText.data());
        // Swapping with an empty temporary frees the 9000-character buffer; clear() would keep it,
        // and the append would then reuse it.
        std::string().swap(workText);
        workText.append("TKW-BENCHMARK", 8);
        keepAlive(workText.data());
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, and dividing by 2 to the 24th gives a value from 0
        // up to but not including 1.
        const float random = float(state >> 8) * (1.0f / 16777216.0f);
        const float x = g_one;
        accumulator += random * std::sin(x) * std::exp(x);
        ++counter1;
        ++counter2;
        keepAlive(counter1);
        keepAlive(counter2);
    }
    g_sink = accumulator;
    return passes;
}
} // namespace

Measure measureCpuLoop()
{
    const auto ours = [] {
        SystemClock clock;
        FastRandom random;
        qint64 passes = 0;
        const double seconds = secondsOf([&] { passes = measuredPasses(clock, random); });
        return passes / seconds;
    };
    const auto bare = [] {
        long long passes = 0;
        const double seconds = secondsOf([&] { passes = barePasses(); });
        return passes / seconds;
    };
    const Rates rates = alternatingMedians(7, ours, bare);
    return {"CPU passes", rates.ours, rates.bare, "passes per s", 0.98, true, rates.ratio};
}

double bareCpuScore()
{
    return barePasses() / 6.5;
}
