#pragma once

#include <QImage>

// The default printer.
class Printer
{
public:
    virtual ~Printer() = default;
    virtual bool hasDefaultPrinter() const = 0;
    // Prints image scaled to one page, without a dialog. False when printing failed.
    virtual bool printImage(const QImage &image) = 0;
};
