/*
 * Keeps a window's drawing in an image and copies it to the screen when the widget paints.
 * Printing, line and box calls first bring the image to the widget's size, then turn user
 * coordinates into pixels, paint through one shared painter, move the current position and ask for
 * a repaint through a zero timer. fitImage() has to run before the painter is fetched, because
 * replacing the image ends the painter. Text measures and layouts are cached, and event() drops
 * what a new screen or font makes stale.
 */
#include "drawingsurface.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
bool allFinite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}
// The pixels the painter's one-pixel pen sets for a level or upright line a pixel long
// or more, as a box, which costs a fraction of the pen's pixel-by-pixel work: across, the
// pixel the line runs in; along, the pixels whose centres lie within the line and its
// square caps of half a pixel, in 1/64 pixel as the painter rounds. None for any other
// line, or one too far out to count in 1/64 pixel.
std::optional<QRect> straightLinePixels(QPointF from, QPointF to)
{
    // Within this range a coordinate times 64 is at most 64 million, which fits an int.
    constexpr double Far = 1e6;
    if (std::abs(from.x()) > Far || std::abs(from.y()) > Far || std::abs(to.x()) > Far ||
        std::abs(to.y()) > Far)
        return std::nullopt;
    const bool level = from.y() == to.y() && std::abs(to.x() - from.x()) >= 1;
    const bool upright = from.x() == to.x() && std::abs(to.y() - from.y()) >= 1;
    if (!level && !upright)
        return std::nullopt;
    // Level from x = 2.5 to 5.25: 160 >> 6 gives first = 2, and (336 + 64) >> 6, less 1, gives
    // last = 5, so pixels 2 to 5 are set. The shift rounds down below zero too: -0.5 becomes -32
    // and then pixel -1, where a division would give 0.
    const auto sixtyFourths = [](double pixels) { return int(pixels * 64); };
    const double low = level ? std::min(from.x(), to.x()) : std::min(from.y(), to.y());
    const double high = level ? std::max(from.x(), to.x()) : std::max(from.y(), to.y());
    const int first = sixtyFourths(low) >> 6;
    const int last = ((sixtyFourths(high) + 64) >> 6) - 1;
    const int across = sixtyFourths(level ? from.y() : from.x()) >> 6;
    return level ? QRect(QPoint(first, across), QPoint(last, across))
                 : QRect(QPoint(across, first), QPoint(across, last));
}
} // namespace

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    // Qt then erases no background before a paint, since paintEvent() covers the exposed area from
    // the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage();
}

// 0 marks the value as not known; event() sets it back to that when the screen may have changed.
// At 96 dots per inch a pixel is 1440 / 96 = 15 twips.
double DrawingSurface::twipsPerPixel() const
{
    if (m_twipsPerPixel == 0) {
        const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
        m_twipsPerPixel = 1440.0 / dpi;
    }
    return m_twipsPerPixel;
}

// Moves the position to the new top left but leaves the picture as it is. Clearing m_twips stops
// fitImage() from replacing these bounds on a resize.
void DrawingSurface::setScale(double left, double top, double right, double bottom)
{
    m_twips = false;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_x = left;
    m_y = top;
}

// Leaves the current position alone, so a resize, which comes here through fitImage(), does not
// move it. A width of 200 pixels at 15 twips gives a right edge of 3000.
void DrawingSurface::setTwipsScale()
{
    m_twips = true;
    m_left = 0;
    m_top = 0;
    m_right = width() * twipsPerPixel();
    m_bottom = height() * twipsPerPixel();
}

double DrawingSurface::userPerPixelX() const
{
    return m_twips ? twipsPerPixel() : (m_right - m_left) / qMax(1, width());
}

// Negative when y grows upwards, so callers that want a size take the absolute value.
double DrawingSurface::userPerPixelY() const
{
    return m_twips ? twipsPerPixel() : (m_bottom - m_top) / qMax(1, height());
}

// With top 100, bottom 0 and a height of 200 pixels, a pixel is -0.5 units, and y = 75 lands at
// (75 - 100) / -0.5 = 50 pixels down.
QPointF DrawingSurface::toPixels(double x, double y) const
{
    return QPointF((x - m_left) / userPerPixelX(), (y - m_top) / userPerPixelY());
}

void DrawingSurface::setCurrentPosition(double x, double y)
{
    m_x = x;
    m_y = y;
}

void DrawingSurface::setBackColour(Colour colour)
{
    m_back = colour;
    clear();
}

void DrawingSurface::clear()
{
    // A hidden widget gets its resize event only when it is shown, so the size is checked here and
    // in the drawing calls as well.
    fitImage();
    // A fill every time, also over a blank picture: the video test measures this erase.
    endPainting();
    m_image.fill(toQColor(m_back));
    m_printed.clear();
    m_tips.clear();
    m_x = m_left;
    m_y = m_top;
    changed();
}

bool DrawingSurface::bold() const
{
    return font().bold();
}

void DrawingSurface::setBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

double DrawingSurface::textHeight() const
{
    return lineMetrics().height * std::abs(userPerPixelY());
}

// The font is compared with its weight taken out, so switching between regular and bold keeps the
// cache; the weight is part of the key instead. Widths are kept in pixels, so a new scale does not
// make them stale.
double DrawingSurface::textWidth(const QString &text, bool bold) const
{
    QFont weighted = font();
    weighted.setBold(false);
    if (weighted != m_widthsFont || m_textWidths.size() >= MaxKeptWidths) {
        m_textWidths.clear();
        m_widthsFont = weighted;
    }
    auto kept = m_textWidths.constFind({bold, text});
    if (kept == m_textWidths.cend()) {
        weighted.setBold(bold);
        kept = m_textWidths.insert({bold, text},
                                   QFontMetricsF(weighted, this).horizontalAdvance(text));
    }
    return *kept * std::abs(userPerPixelX());
}

void DrawingSurface::print(const QString &text)
{
    printLines(text, false);
}

void DrawingSurface::printKeptText(const QString &text)
{
    printLines(text, m_keepsTextLayouts);
}

void DrawingSurface::printLines(const QString &text, bool kept)
{
    if (!std::isfinite(m_x) || !std::isfinite(m_y))
        return;
    fitImage();
    const LineMetrics &metrics = lineMetrics();
    // Signed on purpose: where y grows upwards the step is negative, and the next line still lies
    // lower on the screen.
    const double lineStep = metrics.height * userPerPixelY();
    QPainter &painter = imagePainter();
    // Giving the painter its font again would look the font up again.
    if (!m_painterFont || !(*m_painterFont == font())) {
        painter.setFont(font());
        m_painterFont = font();
    }
    setPainterPen(painter, m_fore);
    // "A\r" prints "A" and then an empty line, and an empty text prints one empty line; each moves
    // the position down and is recorded.
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        const QString line = start == 0 && end < 0
                                 ? text
                                 : text.sliced(start, (end < 0 ? text.size() : end) - start);
        const QPointF at = toPixels(m_x, m_y);
        // Static text is placed by its top-left corner, plain text by its baseline, hence the
        // ascent added below.
        if (kept)
            painter.drawStaticText(at, keptLayout(line));
        else
            painter.drawText(QPointF(at.x(), at.y() + metrics.ascent), line);
        m_printed.append({line, m_x, m_y, bold()});
        m_x = m_left;
        m_y += lineStep;
        if (end < 0)
            break;
        start = end + 1;
    }
    changed();
}

// The reference holds only until the cache next changes, so use it before asking for another
// layout.
const QStaticText &DrawingSurface::keptLayout(const QString &line)
{
    QFont regular = font();
    regular.setBold(false);
    if (regular != m_layoutsFont || m_textLayouts.size() >= MaxKeptWidths) {
        m_textLayouts.clear();
        m_layoutsFont = regular;
    }
    auto kept = m_textLayouts.find({bold(), line});
    if (kept == m_textLayouts.end()) {
        QStaticText layout(line);
        layout.setTextFormat(Qt::PlainText);
        kept = m_textLayouts.insert({bold(), line}, layout);
    }
    return *kept;
}

void DrawingSurface::drawLine(double x1, double y1, double x2, double y2, Colour colour)
{
    if (!allFinite({x1, y1, x2, y2}))
        return;
    fitImage();
    const QPointF from = toPixels(x1, y1);
    const QPointF to = toPixels(x2, y2);
    // fillRect() leaves the painter's pen alone, so the colour remembered in m_painterPen stays
    // true on this path.
    if (const std::optional<QRect> pixels = straightLinePixels(from, to)) {
        imagePainter().fillRect(*pixels, toQColor(colour));
    } else {
        QPainter &painter = imagePainter();
        setPainterPen(painter, colour);
        painter.drawLine(from, to);
    }
    m_x = x2;
    m_y = y2;
    changed();
}

void DrawingSurface::fillBox(double x1, double y1, double x2, double y2, Colour colour)
{
    if (!allFinite({x1, y1, x2, y2}))
        return;
    fitImage();
    // Corners far outside the image are pulled to just beyond its edge, so that they
    // still round to whole pixels.
    const auto pixel = [this](double x, double y) {
        // In an image 100 pixels wide, x = 5000 pixels becomes 101, outside the image, so the box
        // still runs to the edge.
        const QPointF at = toPixels(x, y);
        return QPoint(int(std::lround(std::clamp(at.x(), -1.0, m_image.width() + 1.0))),
                      int(std::lround(std::clamp(at.y(), -1.0, m_image.height() + 1.0))));
    };
    // Whole pixels, both corners included, as the windowing system fills boxes, in
    // whichever order the corners come (QRect::normalized() would drop the edge rows).
    const QPoint a = pixel(x1, y1);
    const QPoint b = pixel(x2, y2);
    // A QRect made from two points includes both: corners at 3 and 7 cover five pixels, and equal
    // corners cover one.
    const QRect pixels(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                       QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
    imagePainter().fillRect(pixels, toQColor(colour));
    m_x = x2;
    m_y = y2;
    changed();
}

void DrawingSurface::addTip(double x1, double y1, double x2, double y2, const QString &text)
{
    if (!allFinite({x1, y1, x2, y2}))
        return;
    constexpr double Least = 5;
    // Stored in pixels, so a later change of scale does not move the area.
    QRectF area = QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized();
    // Widened equally on both sides: a width of 1 gains 2 on the left and 2 on the right.
    if (area.width() < Least)
        area.adjust(-(Least - area.width()) / 2, 0, (Least - area.width()) / 2, 0);
    if (area.height() < Least)
        area.adjust(0, -(Least - area.height()) / 2, 0, (Least - area.height()) / 2);
    m_tips.append({area, text});
}

// Where areas overlap, the tip added first wins.
qsizetype DrawingSurface::tipIndexAt(QPointF pixel) const
{
    for (qsizetype i = 0; i < m_tips.size(); ++i) {
        if (m_tips[i].first.contains(pixel))
            return i;
    }
    return -1;
}

QString DrawingSurface::tipAt(double x, double y) const
{
    const qsizetype i = tipIndexAt(toPixels(x, y));
    return i < 0 ? QString() : m_tips[i].second;
}

void DrawingSurface::refreshNow()
{
    repaint();
}

void DrawingSurface::setPictureOnTop(const QWidget &place, const QRectF &within,
                                     const QImage &image)
{
    m_onTop = {&place, within, image};
    update();
}

Colour DrawingSurface::pointColour(double x, double y) const
{
    endPainting();
    const QPointF at = toPixels(x, y);
    // Rounding down puts -0.5 at pixel -1, outside the image, rather than at 0.
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    if (!m_image.valid(pixel))
        return Colour(-1);
    return fromQColor(m_image.pixelColor(pixel));
}

// The painter points at m_image, so the reference is good only until endPainting().
QPainter &DrawingSurface::imagePainter()
{
    if (!m_painter)
        m_painter.emplace(&m_image);
    return *m_painter;
}

// A new painter starts with its own default font and pen, so what the last one was given must be
// forgotten with it.
void DrawingSurface::endPainting() const
{
    m_painter.reset();
    m_painterFont.reset();
    m_painterPen.reset();
}

void DrawingSurface::setPainterPen(QPainter &painter, Colour colour)
{
    if (m_painterPen != colour) {
        painter.setPen(toQColor(colour));
        m_painterPen = colour;
    }
}

const DrawingSurface::LineMetrics &DrawingSurface::lineMetrics() const
{
    if (!m_lineMetrics) {
        const QFontMetricsF metrics(font(), this);
        m_lineMetrics = LineMetrics{metrics.ascent(), metrics.height()};
    }
    return *m_lineMetrics;
}

bool DrawingSurface::event(QEvent *event)
{
    switch (event->type()) {
    // The resolution may differ now, so everything measured in pixels goes. A font change needs
    // only the line metrics reset, because the width and layout caches compare their font
    // themselves.
    case QEvent::ScreenChangeInternal:
    case QEvent::ParentChange:
    case QEvent::Show:
        m_twipsPerPixel = 0;
        m_textWidths.clear();
        m_textLayouts.clear();
        Q_FALLTHROUGH();
    case QEvent::FontChange:
        m_lineMetrics.reset();
        break;
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const qsizetype i = tipIndexAt(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // A tip that looks like markup (a computer named "<b>Lab</b>") is still text.
            const QString &tip = m_tips[i].second;
            // The rectangle makes the tip vanish once the pointer leaves its area.
            QToolTip::showText(
                help->globalPos(),
                Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpacePre) : tip,
                this, m_tips[i].first.toAlignedRect());
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

// The running timer is not restarted, so many drawing calls in one turn lead to a single update.
void DrawingSurface::changed()
{
    m_updatePending = true;
    if (!m_updateTimer.isActive())
        m_updateTimer.start(0, this);
}

void DrawingSurface::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_updateTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // A basic timer repeats until stopped. If refreshNow() has painted meanwhile, the flag is down
    // and no second paint is requested.
    m_updateTimer.stop();
    if (m_updatePending)
        update();
}

void DrawingSurface::paintEvent(QPaintEvent *event)
{
    m_updatePending = false;
    endPainting();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
    if (const QWidget *place = m_onTop.place; place && place->isVisibleTo(window())) {
        // Siblings share a parent, so their positions subtract: place at (120, 40) and this widget
        // at (100, 10) give (20, 30). Otherwise the way goes through the window.
        const QPoint at = place->parentWidget() == parentWidget()
                              ? place->pos() - pos()
                              : mapFrom(window(), place->mapTo(window(), QPoint()));
        painter.drawImage(m_onTop.within.translated(at), m_onTop.image);
    }
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImage();
}

void DrawingSurface::fitImage()
{
    // At least one pixel each way, since a painter cannot work on a null image.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_image.size() == size)
        return;
    endPainting();
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(toQColor(m_back));
    // The old picture is copied unscaled to the top left; what a smaller size cuts off is lost.
    // The inner painter ends with this block, before grown is shared with m_image.
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
    if (m_twips)
        setTwipsScale();
}
