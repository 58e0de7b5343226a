#pragma once

#include <QByteArrayView>

// Writes out to standard output and err to standard error, flushes and closes standard
// output and returns status; after a failed write, flush or close of standard output
// (a full disk) it reports "tkwbench: write error: REASON" on standard error and returns 1.
// A reader that went away (a closed pipe, as from "| head") is no error and says nothing.
int writeStandardOutput(QByteArrayView out, QByteArrayView err, int status);

// Ends the process at once with status, without the teardown of Qt's platform: what was
// written has been flushed, and Qt 6.4's Wayland display can wait for ever at its end.
[[noreturn]] void endProcessNow(int status);
