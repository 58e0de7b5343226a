#pragma once

#include "platform/devices/printer.h"

#include <QString>

// Prints into a PDF file instead of a printer; with no file name there is no printer.
class FakePrinter final : public Printer
{
public:
    PrintResult printImage(const QImage &image) override;

    QString pdfPath;
    // What the printer makes of a job: anything but Printed fails it, writing nothing.
    PrintResult outcome = PrintResult::Printed;
    int prints = 0;
};
