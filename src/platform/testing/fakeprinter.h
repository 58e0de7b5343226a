#pragma once

#include "platform/printer.h"

#include <QString>

// Prints into a PDF file instead of a printer; with no file name there is no printer.
class FakePrinter final : public Printer
{
public:
    bool hasDefaultPrinter() const override { return !pdfPath.isEmpty(); }
    bool printImage(const QImage &image) override;

    QString pdfPath;
    int prints = 0;
};
