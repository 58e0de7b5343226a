/*
 * Keeps a drawing in an off-screen image and shows it in a widget. Callers draw in user units,
 * which toPixels converts by the current scale, either a fixed one or twips that follow the
 * widget's size. The drawing methods first fit the image to the widget, then paint into it, move
 * the current position and schedule a repaint. Paint events merely copy from the image, so the
 * drawing persists between them.
 */
#include "drawingsurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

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
} // namespace

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    // Qt then skips erasing the background, which paintEvent covers from the image anyway.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage();
}

double DrawingSurface::twipsPerPixel() const
{
    // An inch has 1440 twips, so 96 dots per inch give 15 twips per pixel.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    return 1440.0 / dpi;
}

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

// Leaves the current position alone, as fitImage calls this again after a resize.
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

double DrawingSurface::userPerPixelY() const
{
    return m_twips ? twipsPerPixel() : (m_bottom - m_top) / qMax(1, height());
}

// A scale may run backwards: with top 100, bottom 0 and a height of 200, a pixel is -0.5 units,
// and y = 25 lands at pixel 150.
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
    fitImage();
    m_image.fill(toQColor(m_back));
    m_printed.clear();
    m_x = m_left;
    m_y = m_top;
    update();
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
    // The absolute value keeps the height positive on a scale whose y grows upwards.
    return QFontMetricsF(font(), this).height() * std::abs(userPerPixelY());
}

void DrawingSurface::print(const QString &text)
{
    if (!std::isfinite(m_x) || !std::isfinite(m_y))
        return;
    // This must come before the painter is opened, because fitImage may replace m_image.
    fitImage();
    const QFontMetricsF metrics(font(), this);
    // The sign is kept here, so that lines advance down the screen on an inverted scale too.
    const double lineStep = metrics.height() * userPerPixelY();
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(toQColor(m_fore));
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (const QString &line : lines) {
        const QPointF at = toPixels(m_x, m_y);
        // drawText takes the baseline, while the current position marks the top of the line.
        painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), line);
        m_printed.append({line, m_x, m_y, bold()});
        // Only the first line starts at the current x; later ones start at the left edge. The
        // position ends one line below the last piece, even for an empty text.
        m_x = m_left;
        m_y += lineStep;
    }
    update();
}

void DrawingSurface::drawLine(double x1, double y1, double x2, double y2, Colour colour)
{
    if (!allFinite({x1, y1, x2, y2}))
        return;
    fitImage();
    QPainter painter(&m_image);
    painter.setPen(toQColor(colour));
    painter.drawLine(toPixels(x1, y1), toPixels(x2, y2));
    m_x = x2;
    m_y = y2;
    update();
}

void DrawingSurface::fillBox(double x1, double y1, double x2, double y2, Colour colour)
{
    if (!allFinite({x1, y1, x2, y2}))
        return;
    fitImage();
    // Corners far outside the image are pulled to just beyond its edge, so that they
    // still round to whole pixels.
    const auto pixel = [this](double x, double y) {
        const QPointF at = toPixels(x, y);
        // In an image 100 pixels wide, x = 5000 becomes 101 and x = -5000 becomes -1.
        return QPoint(int(std::lround(std::clamp(at.x(), -1.0, m_image.width() + 1.0))),
                      int(std::lround(std::clamp(at.y(), -1.0, m_image.height() + 1.0))));
    };
    // Whole pixels, both corners included, as the windowing system fills boxes.
    const QRect pixels = QRect(pixel(x1, y1), pixel(x2, y2)).normalized();
    QPainter painter(&m_image);
    painter.fillRect(pixels, toQColor(colour));
    m_x = x2;
    m_y = y2;
    update();
}

void DrawingSurface::refreshNow()
{
    // Paints at once, where update would wait for the event loop.
    repaint();
}

Colour DrawingSurface::pointColour(double x, double y) const
{
    const QPointF at = toPixels(x, y);
    // Rounding down keeps -0.4 outside the image as -1; a plain cast would turn it into pixel 0.
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    if (!m_image.valid(pixel))
        return Colour(-1);
    return fromQColor(m_image.pixelColor(pixel));
}

void DrawingSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImage();
}

void DrawingSurface::fitImage()
{
    // A QImage without area is null and cannot be painted on, hence at least one pixel each way.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (m_image.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(toQColor(m_back));
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        // The old drawing stays unscaled at the top left; what a smaller widget cuts off is lost.
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
    // The right and bottom limits in twips depend on the widget's size.
    if (m_twips)
        setTwipsScale();
}
