#include "cputest.h"

#include "acceptscore.h"
#include "core/appcontext.h"
#include "phasetimer.h"
#include "platform/time/clockedloop.h"
#include "platform/time/random.h"
#include "platform/ui/drawingsurface.h"

#include <QtGlobal>

#include <cmath>
#include <string>

namespace {
// Read afresh every pass, so the two functions of it can be neither folded nor hoisted.
volatile float g_one = 1.0f;
volatile float g_accumulatorSink;

constexpr char BenchName[] = "TKW-BENCHMARK";

// Empty asm statements that cost no instruction: the optimiser must assume they read the
// value (and the memory behind a pointer), so the work that produces it cannot be dropped.
inline void keepAlive(quint16 &value)
{
    asm volatile("" : "+r"(value));
}

inline void keepAlive(const char *memory)
{
    asm volatile("" : : "r"(memory) : "memory");
}

// The waits before the measured phase rest for most of their second: two seconds of
// spinning left the measured phase a processor already hot and long busy, and its score
// lower and more scattered than that of the same loop started fresh.
void waitOneSecond(Clock &clock)
{
    const float start = clock.timer();
    clock.rest(0.9f);
    while (withinSeconds(clock, start, 1)) {
    }
}

// The CPU test's share of the platform: the measured phase with the concrete types.
class MeasuredPhase final : public ClockedLoop
{
public:
    qint64 run(SystemClock &clock, FastRandom &random) override
    {
        return measuredPasses(clock, random);
    }
    qint64 run(Clock &clock, Random &random) override { return measuredPasses(clock, random); }
};
} // namespace

// The elementary functions are sin and exp in single precision, the same pair every pass.
template <typename ClockType, typename RandomType>
qint64 measuredPasses(ClockType &clock, RandomType &random)
{
    const std::string emptyText;
    std::string secondText;
    std::string workText;
    float accumulator = 0;
    quint16 counter1 = 0;
    quint16 counter2 = 0;
    qint64 passes = 0;
    const float start = clock.timer();
    while (withinSeconds(clock, start, 3)) {
        ++passes;
        secondText = emptyText;
        workText = std::string(9000, ' ');
        keepAlive(workText.data());
        // Swapped out rather than assigned, which would keep the buffer for the next pass.
        std::string().swap(workText);
        workText.append(BenchName, 8);
        keepAlive(workText.data());
        const float x = g_one;
        accumulator += random.next() * std::sin(x) * std::exp(x);
        counter1 = quint16(counter1 + 1);
        counter2 = quint16(counter2 + 1 * 1);
        keepAlive(counter1);
        keepAlive(counter2);
    }
    g_accumulatorSink = accumulator;
    return passes;
}

template qint64 measuredPasses(SystemClock &clock, FastRandom &random);
template qint64 measuredPasses(Clock &clock, Random &random);

void cpuTest(AppContext &context)
{
    Clock &clock = context.platform.clock;
    DrawingSurface &window = context.windows.testVideo().surface();
    window.setBackColour(palette16(15));
    window.setForeColour(palette16(1));
    window.setCurrentPosition(1, 1);
    window.print(QStringLiteral(" Testing CPU..."));
    window.print(QStringLiteral("(Do not move Mouse)"));
    window.print(QStringLiteral("Test Read/Write memory..."));
    window.refreshNow();
    waitOneSecond(clock);

    window.print(QStringLiteral("Test loops & sorting routines..."));
    window.refreshNow();
    waitOneSecond(clock);

    window.print(QStringLiteral("Test calculation strength..."));
    window.refreshNow();
    MeasuredPhase phase;
    const qint64 passes = runClockedLoop(context.platform, phase);

    acceptScore(context.results.cpu[CURRENT], std::floor(double(passes) / 6.5));
    window.clear();
    window.refreshNow();
}
