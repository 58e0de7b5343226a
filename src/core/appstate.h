#pragma once

#include "platform/ui/colour.h"

#include <QString>

// What the main window keeps for the whole run. Flags are integers, 0 = not set.
struct AppState
{
    QString benchmarkDir; // DOS form, no trailing "\"
    QString setupDir;
    QString testDrive;     // "X:"
    QString readOnlyDrive; // "X:" or empty
    QString referenceFile;
    QString loadedReferenceFile;
    qint64 screenColour = 0; // 0x00BBGGRR; negative until set
    int graphType = 0;       // 2 vertical, 3 horizontal, 4 relative
    int resultsOnScreen = 0;
    int currentLoaded = 0;
    double burnInActive = 0;
    int currentFromFile = 0;
    int noteEntered = 0;
    int loadFailed = 0;
    QString computerNotes;
    QString noteDraft;
    int noteDialogResult = 0;
    int dialogCancelled = 0;
    // A run that could not be kept in the history is said once.
    int historyFailureSaid = 0;
};
