/*
 * Fits an image onto a page and takes success from the painter; the class does this with whichever
 * printer is the default at each call.
 */
#include "systemprinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool SystemPrinter::hasDefaultPrinter() const
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool SystemPrinter::printImage(const QImage &image)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    return printOnOnePage(printer, image);
}

bool printOnOnePage(QPrinter &printer, const QImage &image)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // A 640 x 480 image on a 4800 x 6800 page becomes 4800 x 3600, drawn from the top left corner.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
    return painter.end();
}
