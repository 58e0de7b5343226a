/*
 * Loads the program's pictures from its built-in resources.
 */
#include "artwork.h"

namespace {
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
} // namespace

QPixmap startupLogo()
{
    return QPixmap(QStringLiteral(":/artwork/logo.png"));
}

QImage programIconImage(int size)
{
    // The sizes ascend, so the first match is the smallest sufficient one: 40 takes the 48 icon
    // and shrinks it. Above 256 the largest comes back unscaled.
    for (int available : IconSizes) {
        if (available >= size)
            return QImage(QStringLiteral(":/artwork/icon-%1.png").arg(available))
                .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QImage(QStringLiteral(":/artwork/icon-256.png"));
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/artwork/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}
