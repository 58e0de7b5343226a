// Draws the program's own pictures: the start-up logo and the icon at the hicolor
// theme's sizes. Built only when asked for; run it to refresh the PNG files committed
// beside it, in a folder that exists:
//   cmake --build build --target make_artwork && build/src/core/make_artwork src/core/artwork
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {
QImage drawLogo()
{
    QImage logo(230, 164, QImage::Format_RGB32);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 164);
    sky.setColorAt(0, QColor(0, 0, 128));
    sky.setColorAt(1, QColor(0, 96, 160));
    p.fillRect(logo.rect(), sky);

    // Three rising bars: processor, drive, graphics.
    const QColor bars[3] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const int h = 30 + 22 * i;
        p.fillRect(QRect(150 + i * 24, 140 - h, 18, h), bars[i]);
    }
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(144, 141, 224, 141);

    QFont title(QStringLiteral("DejaVu Sans"), 26, QFont::Black);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPoint(14, 52), QStringLiteral("TKW"));
    p.setPen(Qt::yellow);
    p.drawText(QPoint(12, 50), QStringLiteral("TKW"));
    QFont small(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QPoint(12, 76), QStringLiteral("Windows-Benchmark"));
    p.drawText(QPoint(12, 94), QStringLiteral("Version 3.0"));
    QFont tiny(QStringLiteral("DejaVu Sans"), 7);
    p.setFont(tiny);
    p.drawText(QPoint(12, 140), QStringLiteral("CPU - DISK - VIDEO"));
    return logo;
}

QImage drawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.scale(size / 32.0, size / 32.0);
    p.fillRect(QRect(1, 1, 30, 30), QColor(0, 0, 128));
    p.fillRect(QRect(5, 18, 6, 10), QColor(255, 255, 0));
    p.fillRect(QRect(13, 12, 6, 16), QColor(0, 255, 255));
    p.fillRect(QRect(21, 5, 6, 23), QColor(255, 0, 0));
    p.setPen(Qt::white);
    p.drawLine(3, 28, 29, 28);
    p.drawRect(QRect(1, 1, 29, 29));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The logo is a 256-colour picture.
    if (!drawLogo()
             .convertToFormat(QImage::Format_Indexed8)
             .save(dir + QStringLiteral("/logo.png")))
        return 1;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        if (!drawIcon(size).save(dir + QStringLiteral("/icon-%1.png").arg(size)))
            return 1;
    }
    return 0;
}
