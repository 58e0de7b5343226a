#include "videotest.h"

#include "acceptscore.h"
#include "bench/test_video.h"
#include "core/appcontext.h"
#include "phasetimer.h"
#include "platform/time/random.h"
#include "platform/ui/drawingsurface.h"

namespace {
// Indices 0 to 14: white never comes up.
Colour randomColour(Random &random)
{
    return palette16(int(random.next() * 15));
}
} // namespace

void videoPass(DrawingSurface &window, Random &random)
{
    const QString firstLine = QStringLiteral("    ___(Do not move Mouse)___");
    const QString line = QStringLiteral("    ______Testing Video______");
    window.setForeColour(palette16(0));
    window.print(firstLine);
    for (int n = 1; n <= 4; ++n)
        window.print(line);
    window.fillBox(200, 200, 2750, 1500, randomColour(random));
    // Both pictures of the pass reach the screen, so the display path is measured
    // and not only the drawing into memory.
    window.refreshNow();
    window.setBackColour(randomColour(random));
    window.clear();
    window.refreshNow();
}

void VideoPasses::run(Random &random)
{
    videoPass(m_testVideo.surface(), random);
    if (++m_unconfirmed == 16)
        settle();
}

qint64 VideoPasses::settle()
{
    // Drawing into a window off the screen is quicker and measures nothing.
    if (m_testVideo.stayedOnScreen())
        m_confirmed += m_unconfirmed;
    m_unconfirmed = 0;
    return m_confirmed;
}

void videoTest(AppContext &context)
{
    Clock &clock = context.platform.clock;
    Random &random = context.platform.random;
    TestSurface &testVideo = context.windows.testVideo();
    DrawingSurface &window = testVideo.surface();
    window.setBackColour(palette16(15));
    window.setForeColour(palette16(1));

    VideoPasses passes(testVideo);
    const float start = clock.timer();
    while (withinSeconds(clock, start, 6))
        passes.run(random);
    const qint64 count = 2 * passes.settle();

    if (!acceptScore(context.results.video[CURRENT], double(count)))
        window.clear();
}
