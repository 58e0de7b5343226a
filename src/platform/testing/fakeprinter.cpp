/*
 * Sends a job through the same page layout as the real printer, once two checks have let it pass.
 */
#include "fakeprinter.h"

#include "platform/devices/systemprinter.h"

#include <QPrinter>

PrintResult FakePrinter::printImage(const QImage &image)
{
    if (pdfPath.isEmpty())
        return PrintResult::NoPrinter;
    // Comes after the path check, so an empty pdfPath gives NoPrinter whatever outcome is set.
    if (outcome != PrintResult::Printed)
        return outcome;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setCreator(QStringLiteral("tkwbench"));
    const PrintResult result = printOnOnePage(printer, image);
    if (result == PrintResult::Printed)
        ++prints;
    return result;
}
