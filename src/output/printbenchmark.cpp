#include "printbenchmark.h"

#include "app/tkwbench.h"
#include "platform/dialogservice.h"
#include "platform/drawingsurface.h"
#include "platform/printer.h"

void printBenchmark(TKWBench &app)
{
    DialogService &dialogs = app.platform().dialogs;
    const MsgAnswer answer = dialogs.messageBox(
        QStringLiteral("Activate printer and press") + QChar(13) +
            QStringLiteral("OK to print the current Benchmark."),
        MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Printing Benchmark"));
    if (answer != MsgAnswer::Ok)
        return;

    if (app.platform().printer.printImage(app.surface().picture()) != PrintResult::Printed) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Error printing Benchmark!"));
    }
}
