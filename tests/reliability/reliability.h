#pragma once

#include "app/tkwbench.h"
#include "common/testrun.h"

#include <functional>

class QDialog;

// A main window over fake services; files are put in place before start().
struct Machine : TestRun<TKWBench>
{
    void trigger(const char *item);
    // The bytes of a file as the host has them, or "<missing>".
    QByteArray hostBytes(const QString &dosPath) const;
    // Every name in a directory, hidden ones included, as the host lists them.
    QStringList hostEntries(const QString &dosDir) const;
    // The last box as "title | icon | text", or empty when none was shown.
    QString lastBox() const;
    // What the main window has drawn since its last erase.
    QStringList drawnTexts();

    QString answer; // what a test read through the program, to compare
};

// The user in the file dialog: types text and presses OK.
std::function<void(QDialog *)> typeFileName(const QString &text);
// A benchmark file with thirteen information lines, the drive and the notes.
QByteArray benchmarkFile(const QByteArray &scores, const QByteArray &notes);
