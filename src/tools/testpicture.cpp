#include "testpicture.h"

#include <QPainter>

QImage monitorTestPicture()
{
    constexpr int W = 395;
    constexpr int H = 367;
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);

    // Cross-hatch: straight lines that bow on a distorted screen.
    p.setPen(QColor(255, 255, 255));
    for (int x = 5; x < W; x += 24)
        p.drawLine(x, 0, x, H - 1);
    for (int y = 3; y < H; y += 24)
        p.drawLine(0, y, W - 1, y);
    p.drawRect(0, 0, W - 1, H - 1);

    // Colour bars across the middle: red, green and blue edges fringe when misconverged.
    const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                           Qt::magenta, Qt::red,    Qt::blue, Qt::black};
    const int barTop = H / 2 - 40;
    const int barWidth = 240 / 8;
    for (int i = 0; i < 8; ++i)
        p.fillRect(W / 2 - 120 + i * barWidth, barTop, barWidth, 50, bars[i]);
    // Grey steps below them.
    for (int i = 0; i < 8; ++i)
        p.fillRect(W / 2 - 120 + i * barWidth, barTop + 50, barWidth, 20,
                   QColor::fromRgb(255 * i / 7, 255 * i / 7, 255 * i / 7));

    // Circles: round in the middle and in every corner when the geometry is right.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawEllipse(QPointF(W / 2.0, H / 2.0), H / 2.0 - 4, H / 2.0 - 4);
    p.setPen(QPen(QColor(255, 255, 0), 1));
    p.drawEllipse(QPointF(W / 2.0, H / 2.0), H / 4.0, H / 4.0);
    const QPointF corners[] = {{40, 40}, {W - 41.0, 40}, {40, H - 41.0}, {W - 41.0, H - 41.0}};
    for (const QPointF &c : corners) {
        p.drawEllipse(c, 30, 30);
        p.drawEllipse(c, 15, 15);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Diagonals through the centre, and fine line groups for focus at the centre.
    p.setPen(QColor(0, 255, 255));
    p.drawLine(0, 0, W - 1, H - 1);
    p.drawLine(W - 1, 0, 0, H - 1);
    p.setPen(QColor(255, 255, 255));
    for (int i = 0; i < 8; ++i) {
        p.drawLine(W / 2 - 20 + 2 * i, barTop - 30, W / 2 - 20 + 2 * i, barTop - 6);
        p.drawLine(W / 2 + 6, barTop - 30 + 3 * i, W / 2 + 30, barTop - 30 + 3 * i);
    }
    return image;
}
