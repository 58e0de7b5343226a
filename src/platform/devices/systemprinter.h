#pragma once

#include "platform/devices/printer.h"

class QPrinter;

// Prints image scaled to one page of printer, keeping its proportions.
PrintResult printOnOnePage(QPrinter &printer, const QImage &image);

// The system's default printer: the page is laid out with Qt's print support and
// handed to the print system (CUPS) directly, whose answer tells whether it took the job.
class SystemPrinter final : public Printer
{
public:
    PrintResult printImage(const QImage &image) override;
};
