#include "fakeprinter.h"

#include "platform/systemprinter.h"

#include <QPrinter>

bool FakePrinter::printImage(const QImage &image)
{
    if (pdfPath.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setCreator(QStringLiteral("tkwbench"));
    if (!printOnOnePage(printer, image))
        return false;
    ++prints;
    return true;
}
