/*
 * Asks for confirmation, then sends the results picture to the printer and reports a failure.
 */
#include "printbenchmark.h"

#include "core/appcontext.h"
#include "platform/devices/printer.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"

void printBenchmark(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    const MsgAnswer answer = dialogs.messageBox(
        QStringLiteral("Activate printer and press") + QChar(13) +
            QStringLiteral("OK to print the current Benchmark."),
        MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Printing Benchmark"));
    if (answer != MsgAnswer::Ok)
        return;

    // The picture is fetched only after OK. Results other than Printed share one message, so the
    // user does not learn which it was.
    if (context.platform.printer.printImage(context.windows.resultsSurface().picture()) !=
        PrintResult::Printed) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Error printing Benchmark!"));
    }
}
