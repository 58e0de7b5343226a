#pragma once

#include <QStringList>

class DialogService;

// A help text in an information box with an OK button; the lines are joined by
// single carriage returns. Returns when the user has confirmed the box.
void showHelpMessage(DialogService &dialogs, const QString &title, const QStringList &lines);

// The help texts that any window may show.
void showHelpFile(DialogService &dialogs);
void showHelpBenchmark(DialogService &dialogs);
void showHelpInfo(DialogService &dialogs);
void showHelpOptions(DialogService &dialogs);
void showHelpKeyboard(DialogService &dialogs);
void showHelpWhatIs(DialogService &dialogs);
void showHowToUseHelp(DialogService &dialogs);
