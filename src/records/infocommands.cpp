/*
 * Runs the three commands of the Info menu, which check the shared state first and answer with a
 * message when there is nothing to show or change. The note command drives the note form: the form
 * itself stores the note and the outcome in the state, and the command then derives the computer's
 * name from the note and refreshes the results.
 */
#include "infocommands.h"

#include "core/appcontext.h"
#include "platform/ui/dialogservice.h"
#include "records/invoer.h"
#include "results/showresults.h"

void showCurrentForm(AppContext &context)
{
    const QString &name = context.results.computerName[CURRENT];
    if (name.isEmpty() || context.state.resultsOnScreen == 0) {
        context.platform.dialogs.message(
            QStringLiteral("You must first make a benchmark\r(or load a new one from disk)\r"
                           "before you can view the Form."),
            MsgIcon::Exclamation, QStringLiteral("Current Computer Form"));
        return;
    }
    InfoForm &form = context.windows.infoForm(CURRENT);
    form.setTitle(context.state.currentFromFile == 1 ? QStringLiteral("Computer: ") + name
                                                     : QStringLiteral("Current Computer Form"));
    form.showInFront();
}

void showReferenceForm(AppContext &context)
{
    if (context.results.computerName[REFERENCE].isEmpty()) {
        context.platform.dialogs.message(
            QStringLiteral("There is no Reference benchmark loaded.\r"), MsgIcon::Information,
            QStringLiteral("Reference computer"));
        return;
    }
    context.windows.infoForm(REFERENCE).showInFront();
}

void addNoteToComputerForm(AppContext &context)
{
    AppState &state = context.state;
    DialogService &dialogs = context.platform.dialogs;
    const QString title = QStringLiteral("Add Note to Computer Form");
    if (state.resultsOnScreen != 1) {
        dialogs.message(QStringLiteral("No benchmark has been made.\rFirst run a benchmark\r"),
                        MsgIcon::Exclamation, title);
        return;
    }
    if (state.currentFromFile == 1) {
        dialogs.message(QStringLiteral("The information about computer '") +
                            context.results.computerName[CURRENT].toUpper() +
                            QStringLiteral("' has previous been input and cannot be changed!"),
                        MsgIcon::Exclamation, title);
        return;
    }

    dialogs.setHourglass(true);
    Invoer &form = noteForm(context);
    form.prepareForCurrentComputer();
    dialogs.setHourglass(false);
    dialogs.showModal(&form);

    // 1 means cancelled or left empty. The form is then deleted together with its text, so form
    // must not be used after the unload; after an accepted note it stays loaded.
    if (state.noteDialogResult == 1) {
        unloadNoteForm(context);
        return;
    }
    state.noteDraft = form.noteText();
    const QString &notes = state.computerNotes;
    // The form's accept has set computerNotes with "\r\n" between lines, so "PC1\r\nfast" gives
    // "PC1". For a note of one line indexOf gives -1, and left(-1) returns the whole text.
    context.results.computerName[CURRENT] = notes.left(notes.indexOf(QLatin1Char('\r')));
    showResults(context);
}
