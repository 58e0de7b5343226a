/*
 * Finds pictures by name in the embedded table, which ends at an entry with a null name, and hands
 * them out as images, pixmaps and an icon.
 */
#include "artwork.h"

#include "core/embeddedartwork.h"

#include <QList>

#include <cstring>

namespace {
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The picture the build embedded under name, read in place.
QImage embedded(const char *name)
{
    for (const EmbeddedPicture *p = EmbeddedPictures; p->name != nullptr; ++p) {
        if (std::strcmp(p->name, name) != 0)
            continue;
        // The image refers to the embedded pixels without copying them, so the arrays must outlive
        // it.
        QImage image(p->bits, p->width, p->height, p->bytesPerLine, QImage::Format(p->format));
        if (p->colourCount > 0)
            image.setColorTable(QList<QRgb>(p->colours, p->colours + p->colourCount));
        return image;
    }
    return QImage();
}

QImage icon(int size)
{
    return embedded(QByteArray("icon-" + QByteArray::number(size)).constData());
}
} // namespace

QPixmap startupLogo()
{
    return QPixmap::fromImage(embedded("logo"));
}

QImage programIconImage(int size)
{
    // Relies on IconSizes rising: the first size that is large enough is scaled down, so 40 is
    // made from the 48 picture.
    for (int available : IconSizes) {
        if (available >= size)
            return icon(available).scaled(size, size, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
    }
    // Above 256 the largest picture comes back at its own size, with pixels of its own.
    return icon(256).copy();
}

QIcon programIcon()
{
    QIcon programIcon;
    for (int size : {16, 32, 48, 64})
        programIcon.addPixmap(QPixmap::fromImage(icon(size)));
    return programIcon;
}
