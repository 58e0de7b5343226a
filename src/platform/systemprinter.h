#pragma once

#include "printer.h"

class QPrinter;

// Prints image scaled to one page of printer, keeping its proportions.
bool printOnOnePage(QPrinter &printer, const QImage &image);

// The system's default printer through Qt's print support.
class SystemPrinter final : public Printer
{
public:
    bool hasDefaultPrinter() const override;
    bool printImage(const QImage &image) override;
};
