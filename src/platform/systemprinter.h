#pragma once

#include "printer.h"

// The system's default printer through Qt's print support.
class SystemPrinter final : public Printer
{
public:
    bool hasDefaultPrinter() const override;
    bool printImage(const QImage &image) override;
};
