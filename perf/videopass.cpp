/*
 * Compares the rate of the program's video passes with that of the same drawing done plainly with
 * QPainter. BareWindow shows an image, and BarePass draws into it and repaints, with the size,
 * font and box taken from the program's surface. Both windows are on the screen together while
 * interleavedRates steps them in alternating blocks. The goal is on the median ratio of the
 * rounds.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "bench/videotest.h"
#include "platform/testing/fakeplatform.h"
#include "platform/time/random.h"
#include "platform/ui/drawingsurface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

namespace {
// Waits at most two seconds, then goes on even when the window is not mapped.
void waitUntilMapped(QWidget &window)
{
    const QDeadlineTimer deadline(2000);
    while (!window.testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// A window painted from an image, the plain way.
class BareWindow : public QWidget
{
public:
    explicit BareWindow(QSize size) : m_image(size, QImage::Format_RGB32)
    {
        // The image covers the whole widget, so Qt need not clear the background before each
        // paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(size);
        // A new QImage holds undefined pixels until it is filled.
        m_image.fill(Qt::white);
    }
    QImage &image() { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).drawImage(event->rect(), m_image, event->rect());
    }

private:
    QImage m_image;
};

// The video pass written plainly on the bare window: five lines of text and a box drawn
// with one painter, a repaint, a fill with another colour and the clear's fill in it, a
// repaint.
class BarePass
{
public:
    BarePass(BareWindow &window, const QFont &font, const QRect &box)
        : m_window(window), m_font(font), m_box(box)
    {
        // Takes colours 0 to 14; 15 is the back colour that measureVideoPass sets on the program's
        // surface.
        for (int i = 0; i < 15; ++i)
            m_colours[i] = toQColor(palette16(i));
    }

    void run()
    {
        {
            // The inner block ends this painter before the repaint reads the image and before the
            // fills change it.
            QPainter painter(&m_window.image());
            painter.setFont(m_font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(m_font, &m_window);
            // drawText takes the baseline, so the first line sits one ascent down. An ascent of 12
            // and a height of 15 give baselines at 12, 27, 42, 57 and 72.
            double y = metrics.ascent();
            painter.drawText(QPointF(0, y), m_firstLine);
            for (int n = 1; n <= 4; ++n) {
                y += metrics.height();
                painter.drawText(QPointF(0, y), m_line);
            }
            painter.fillRect(m_box, nextColour());
        }
        m_window.repaint();
        const QColor &background = nextColour();
        m_window.image().fill(background);
        m_window.image().fill(background);
        m_window.repaint();
    }

private:
    const QColor &nextColour()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The upper 24 bits are scaled to 0 up to but not including 1, then to an index: 8388608
        // gives 0.5 * 15 = 7.5, so colour 7. The greatest value, 16777215, still gives 14. The
        // xorshift steps never turn a state other than 0 into 0, so the sequence cannot get stuck.
        return m_colours[int(float(m_state >> 8) * (1.0f / 16777216.0f) * 15)];
    }

    BareWindow &m_window;
    QFont m_font;
    QRect m_box;
    QColor m_colours[15];
    std::uint32_t m_state = 0x2545F491u;
    const QString m_firstLine = QStringLiteral("    ___(Do not move Mouse)___");
    const QString m_line = QStringLiteral("    ______Testing Video______");
};
} // namespace

Measure measureVideoPass()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    Test_Video &testVideo = app.testVideo();
    testVideo.showOnScreen();
    waitUntilMapped(testVideo);
    DrawingSurface &surface = testVideo.surface();
    surface.setBackColour(palette16(15));
    FastRandom random;
    VideoPasses passes(testVideo);

    BareWindow bare(surface.size());
    // The corners are converted to pixels because the bare pass paints straight into its image.
    const QPointF from = surface.toPixels(200, 200);
    const QPointF to = surface.toPixels(2750, 1500);
    const QRect box(from.toPoint(), to.toPoint());
    BarePass barePass(bare, surface.font(), box);
    // Placed 20 pixels to the right of the other window, so that neither covers the other.
    bare.move(testVideo.pos() + QPoint(testVideo.width() + 20, 0));
    bare.show();
    waitUntilMapped(bare);

    // Nine rounds of about 0.4 s, shared by both sides in blocks of 20 passes.
    const Rates rates = interleavedRates(
        9, 0.4, 20,
        [&] {
            passes.run(random);
            return true;
        },
        [&] {
            barePass.run();
            return true;
        });
    return {"video passes", rates.ours, rates.bare, "passes per s", 0.97, true, rates.ratio};
}
