#include "systemprinter.h"

#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {
// Qt's own print engine hands the finished page to CUPS and drops CUPS's answer, so a
// queue that refuses the job would pass for printed; cupsPrintFile gives the answer:
// a job number, or 0 when the job was not taken whole.
PrintResult handOver(const QString &printerName, const QString &fileName)
{
    using PrintFile = int (*)(const char *, const char *, const char *, int, void *);
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto printFile = reinterpret_cast<PrintFile>(cups.resolve("cupsPrintFile"));
    if (!printFile)
        return PrintResult::NotStarted;
    const int job = printFile(printerName.toLocal8Bit().constData(),
                              QFile::encodeName(fileName).constData(), "TKW-Benchmark", 0, nullptr);
    return job > 0 ? PrintResult::Printed : PrintResult::Refused;
}
} // namespace

PrintResult SystemPrinter::printImage(const QImage &image)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return PrintResult::NoPrinter;
    // A stopped queue.
    if (info.state() == QPrinter::Error)
        return PrintResult::Refused;

    QTemporaryFile page;
    if (!page.open())
        return PrintResult::NotStarted;
    page.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(page.fileName());
    printer.setPageSize(info.defaultPageSize());
    printer.setCreator(QStringLiteral("tkwbench"));
    const PrintResult laidOut = printOnOnePage(printer, image);
    if (laidOut != PrintResult::Printed)
        return laidOut;
    return handOver(info.printerName(), page.fileName());
}

PrintResult printOnOnePage(QPrinter &printer, const QImage &image)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintResult::NotStarted;
    const QRect page = painter.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
    return painter.end() ? PrintResult::Printed : PrintResult::NotFinished;
}
