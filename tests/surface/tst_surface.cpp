/*
 * Draws on a DrawingSurface and checks the pixels, printed-line positions, text widths and paint
 * events that result. Each test builds its own surface, so no state passes between tests and the
 * slots can run in any order. Most coordinates are in twips, 15 to a pixel, and are compared with
 * pixel positions in the QImage from picture() or grab(); two tests call setScale() first so that
 * one unit is one pixel. Expected values come from fixed numbers, from a plain QPainter, or from
 * QFontMetricsF.
 */
#include "platform/ui/drawingsurface.h"

#include <QPainter>
#include <QTest>

#include <random>

namespace {
const Colour Red = rgbColour(255, 0, 0);
const Colour Blue = rgbColour(0, 0, 255);
const Colour White = rgbColour(255, 255, 255);

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class returns false, so the event still reaches the widget and it paints as
        // usual.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The surface keeps one painter across drawing calls, its line metrics and one pending
// update; these are the places where that could show a stale or unshown picture.
class TestSurface : public QObject
{
    Q_OBJECT

private slots:
    void aTakenPictureKeepsWhatItShowed();
    // Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same
    // name once for each row.
    void erasing_data();
    void erasing();
    void aSecondClearFillsTheBlankPictureAgain();
    void boxesCoverTheirCornerRowsInEitherOrder_data();
    void boxesCoverTheirCornerRowsInEitherOrder();
    void linesSetThePixelsThePenSets_data();
    void linesSetThePixelsThePenSets();
    void linesAndWidthsFollowTheFont();
    void drawingAfterAPaintIsPaintedAgain();
    void aPictureOnTopIsShownOverTheDrawingOnly();
};

void TestSurface::aTakenPictureKeepsWhatItShowed()
{
    DrawingSurface surface;
    surface.resize(200, 100);
    surface.setBackColour(White);
    surface.fillBox(0, 0, 600, 600, Red);
    // Held by value: QImage copies share their pixels until one is written, so the blue box drawn
    // next must not reach this one.
    const QImage taken = surface.picture();
    surface.fillBox(0, 0, 600, 600, Blue);

    QCOMPARE(fromQColor(taken.pixelColor(10, 10)), Red);
    // pointColour() takes twips: 150 / 15 = 10, the same pixel as the one read from the taken
    // picture.
    QCOMPARE(surface.pointColour(150, 150), Blue);
}

void TestSurface::erasing_data()
{
    QTest::addColumn<Colour>("first");
    QTest::addColumn<bool>("drawBetween");
    QTest::addColumn<Colour>("second");

    QTest::newRow("same colour after drawing") << White << true << White;
    QTest::newRow("another colour after nothing") << White << false << Red;
    QTest::newRow("same colour after nothing") << Red << false << Red;
}

void TestSurface::erasing()
{
    QFETCH(Colour, first);
    QFETCH(bool, drawBetween);
    QFETCH(Colour, second);

    DrawingSurface surface;
    surface.resize(200, 100);
    surface.setBackColour(first);
    if (drawBetween) {
        // 3000 by 1500 twips is 200 by 100 pixels, so the box covers the whole surface and any
        // part left unerased shows blue.
        surface.fillBox(0, 0, 3000, 1500, Blue);
        surface.print("text");
    }
    // In the rows with equal colours this sets the colour already in force, so the test does not
    // depend on a colour change to erase the drawing.
    surface.setBackColour(second);
    surface.clear();

    const QImage &picture = surface.picture();
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 5), QPoint(100, 50), QPoint(199, 99)})
        QCOMPARE(fromQColor(picture.pixelColor(at)), second);
    QVERIFY(surface.printedTexts().isEmpty());
}

void TestSurface::aSecondClearFillsTheBlankPictureAgain()
{
    DrawingSurface surface;
    surface.resize(200, 100);
    surface.setBackColour(Red);
    // The key is read after the colour change, so a later difference is not due to
    // setBackColour(). The pixels are red before and after clear(), so colour alone could not show
    // that it wrote.
    const qint64 afterColourChange = surface.picture().cacheKey();
    surface.clear();

    // The key changes only when the image is written.
    QVERIFY(surface.picture().cacheKey() != afterColourChange);
    QCOMPARE(fromQColor(surface.picture().pixelColor(199, 99)), Red);
}

void TestSurface::boxesCoverTheirCornerRowsInEitherOrder_data()
{
    QTest::addColumn<bool>("upwards");   // y grows upwards, one unit a pixel, as the graphs
    QTest::addColumn<QRectF>("corners"); // (x1, y1) top-left, (x2, y2) as width and height
    QTest::addColumn<QRect>("pixels");

    // At 96 dpi 15 twips make a pixel: (150, 150) to (450, 300) is pixels (10, 10) to (30, 20).
    QTest::newRow("twips top-first")
        << false << QRectF(150, 150, 300, 150) << QRect(10, 10, 21, 11);
    // The negative height gives y2 = 300 - 150 = 150: the same two corners as the row above, with
    // the lower one first.
    QTest::newRow("twips bottom-first")
        << false << QRectF(150, 300, 300, -150) << QRect(10, 10, 21, 11);
    QTest::newRow("twips right-to-left")
        << false << QRectF(450, 150, -300, 150) << QRect(10, 10, 21, 11);
    // Both corner rows belong to the box, so equal y values still fill one row.
    QTest::newRow("one pixel row") << false << QRectF(150, 150, 300, 0) << QRect(10, 10, 21, 1);
    // With y = 100 at the top, y = 20 is pixel row 80 and y = 40 is row 60; rows 60 to 80
    // inclusive make 21.
    QTest::newRow("upwards bottom-first")
        << true << QRectF(10, 20, 20, 20) << QRect(10, 60, 21, 21);
    QTest::newRow("upwards top-first") << true << QRectF(10, 40, 20, -20) << QRect(10, 60, 21, 21);
    // y = 0 falls on row 100, just below the last row, 99. The box spans rows 98 to 100, and only
    // two of them can be seen.
    QTest::newRow("upwards 2-unit bar") << true << QRectF(50, 0, 10, 2) << QRect(50, 98, 11, 3);
}

void TestSurface::boxesCoverTheirCornerRowsInEitherOrder()
{
    QFETCH(bool, upwards);
    QFETCH(QRectF, corners);
    QFETCH(QRect, pixels);

    DrawingSurface surface;
    surface.resize(200, 100);
    // The twips rows hold only at this ratio, so a screen with another resolution fails here and
    // not with a puzzling pixel error.
    QCOMPARE(surface.twipsPerPixel(), 15.0);
    if (upwards)
        surface.setScale(0, 100, 200, 0);
    surface.setBackColour(White);
    surface.fillBox(corners.left(), corners.top(), corners.left() + corners.width(),
                    corners.top() + corners.height(), Blue);

    const QImage &picture = surface.picture();
    // The scan goes one pixel beyond the box on each side, to catch a box that is too large as
    // well as one too small.
    for (int y = pixels.top() - 1; y <= pixels.bottom() + 1; ++y) {
        for (int x = pixels.left() - 1; x <= pixels.right() + 1; ++x) {
            // The margin, or the box itself, can lie outside the picture, as row 100 does for the
            // 2-unit bar.
            if (!picture.valid(x, y))
                continue;
            const Colour expected = pixels.contains(x, y) ? Blue : White;
            if (fromQColor(picture.pixelColor(x, y)) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void TestSurface::linesSetThePixelsThePenSets_data()
{
    QTest::addColumn<QList<QLineF>>("lines"); // in pixels

    QTest::newRow("level, fractions") << QList<QLineF>{{10.3, 20.7, 150.6, 20.7}};
    QTest::newRow("level, right to left") << QList<QLineF>{{150.5, 20.5, 10.5, 20.5}};
    QTest::newRow("level, whole pixels") << QList<QLineF>{{10, 20, 150, 20}};
    QTest::newRow("upright, fractions") << QList<QLineF>{{30.25, 5.8, 30.25, 90.1}};
    QTest::newRow("upright, bottom to top") << QList<QLineF>{{30.75, 90.5, 30.75, 5.5}};
    QTest::newRow("past the edges") << QList<QLineF>{{-40, 0, 250, 0}, {199.9, -30, 199.9, 130}};
    QTest::newRow("outside") << QList<QLineF>{{-40, -2, 250, -2}, {210, 10, 210, 50}};
    QTest::newRow("shorter than a pixel") << QList<QLineF>{{10.2, 20, 10.9, 20}, {5, 5.1, 5, 5.6}};
    QTest::newRow("slanted") << QList<QLineF>{{10, 20, 150, 21}, {40, 5, 41.5, 90}};
    QList<QLineF> many;
    // The fixed seed gives the same number sequence on every run, so a failure can be repeated.
    std::mt19937 random(1);
    // The range passes both side edges by 20 pixels; halved for y it becomes -10 to 110, passing
    // top and bottom by 10.
    std::uniform_real_distribution<double> at(-20, 220);
    for (int i = 0; i < 400; ++i) {
        const double a = at(random), b = at(random), across = at(random);
        many << (i % 2 ? QLineF(a, across / 2, b, across / 2)
                       : QLineF(across, a / 2, across, b / 2));
    }
    QTest::newRow("many") << many;
}

// Level and upright lines are filled as boxes: the pixels must be those the pen draws.
void TestSurface::linesSetThePixelsThePenSets()
{
    QFETCH(QList<QLineF>, lines);
    DrawingSurface surface;
    surface.resize(200, 100);
    surface.setScale(0, 0, 200, 100);
    surface.setBackColour(White);
    // QImage equality compares size and format as well as pixels, so these must match the
    // surface's picture.
    QImage penDrawn(200, 100, QImage::Format_RGB32);
    penDrawn.fill(toQColor(White));
    QPainter pen(&penDrawn);
    pen.setPen(toQColor(Blue));
    for (const QLineF &line : lines) {
        surface.drawLine(line.x1(), line.y1(), line.x2(), line.y2(), Blue);
        pen.drawLine(line);
    }
    pen.end();
    QCOMPARE(surface.picture(), penDrawn);
}

void TestSurface::linesAndWidthsFollowTheFont()
{
    DrawingSurface surface;
    surface.resize(400, 400);
    QFont font = surface.font();
    font.setPointSize(8);
    surface.setFont(font);
    surface.print("small\rsmall");
    // Measured at 8 points, so that asking for the same word at 24 points would reveal a
    // remembered width.
    const double smallWidth = surface.textWidth("small", false);
    font.setPointSize(24);
    surface.setFont(font);
    surface.print("large\rlarge");
    surface.print("last");

    // Widths measured before are not given again for another font or weight.
    QVERIFY(surface.textWidth("small", false) > 2 * smallWidth);
    surface.setBold(true);
    QFont bold = font;
    bold.setBold(true);
    const auto expected = [&](const QFont &f) {
        return QFontMetricsF(f, &surface).horizontalAdvance("small") * surface.twipsPerPixel();
    };
    QCOMPARE(surface.textWidth("small", true), expected(bold));
    // The surface is bold by now, yet the argument decides the weight measured, so false must give
    // the regular width.
    QCOMPARE(surface.textWidth("small", false), expected(font));

    const QList<DrawingSurface::PrintedText> &lines = surface.printedTexts();
    // Each carriage return splits a text in two: 2 small lines, 2 large ones and "last" make 5.
    QCOMPARE(lines.size(), 5);
    const double smallStep = lines[1].y - lines[0].y;
    const double largeStep = lines[3].y - lines[2].y;
    QVERIFY(smallStep > 0);
    QVERIFY(largeStep > 2 * smallStep);
    QCOMPARE(lines[4].y - lines[3].y, largeStep);
    QCOMPARE(surface.textHeight(), largeStep);
}

void TestSurface::drawingAfterAPaintIsPaintedAgain()
{
    DrawingSurface surface;
    surface.resize(200, 100);
    surface.show();
    // The window must be exposed first, since a hidden one gets no paint events from updates.
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    PaintCounter counter;
    surface.installEventFilter(&counter);

    // Neighbouring colours differ, so a picture left over from the previous round fails the
    // comparison.
    for (const Colour colour : {Red, Blue, Red}) {
        surface.fillBox(0, 0, 600, 600, colour);
        surface.print("x");
        // Read after the drawing calls and before the event loop runs again. The grab() below also
        // sends a paint event, so a count kept from an earlier round would let the wait pass too
        // soon.
        const int before = counter.paints;
        QTRY_VERIFY(counter.paints > before);
        QCOMPARE(fromQColor(surface.grab().toImage().pixelColor(10, 10)), colour);
    }
    surface.refreshNow();
    // Taken after refreshNow(), so its own painting does not count. The next box must schedule a
    // new paint, or the wait times out.
    const int painted = counter.paints;
    surface.fillBox(0, 0, 600, 600, Blue);
    QTRY_VERIFY(counter.paints > painted);
}

void TestSurface::aPictureOnTopIsShownOverTheDrawingOnly()
{
    DrawingSurface surface;
    surface.resize(200, 100);
    auto *place = new QWidget(&surface);
    place->setGeometry(20, 10, 16, 16);
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(toQColor(Red));
    // The rectangle is relative to the child at (20, 10), so the icon covers pixels (24, 14) to
    // (31, 21) of the surface. It is set before the box is drawn, which must not cover it.
    surface.setPictureOnTop(*place, QRectF(4, 4, 8, 8), icon);
    surface.fillBox(0, 0, 3000, 1500, Blue);

    const QImage shown = surface.grab().toImage();
    QCOMPARE(fromQColor(shown.pixelColor(24, 14)), Red);
    QCOMPARE(fromQColor(shown.pixelColor(31, 21)), Red);
    // This point and the next lie inside the child but just outside the icon, where the drawing
    // has to show through.
    QCOMPARE(fromQColor(shown.pixelColor(23, 14)), Blue);
    QCOMPARE(fromQColor(shown.pixelColor(32, 22)), Blue);
    // The icon appears in what is shown but not in the drawing, so the same pixel, given in twips,
    // still reads blue.
    QCOMPARE(surface.pointColour(24 * 15, 14 * 15), Blue);
    place->hide();
    QCOMPARE(fromQColor(surface.grab().toImage().pixelColor(24, 14)), Blue);
}

// Supplies main() with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
