#pragma once

#include <QImage>

// What became of a print job; only Printed means the printer took all of it.
enum class PrintResult {
    Printed,
    NoPrinter,   // no default printer
    Refused,     // the printer or its queue does not take the job
    NotStarted,  // the job could not be begun
    NotFinished, // the job broke off before all of it was handed over
};

// The default printer.
class Printer
{
public:
    virtual ~Printer() = default;
    // Prints image scaled to one page, without a dialog.
    virtual PrintResult printImage(const QImage &image) = 0;
};
