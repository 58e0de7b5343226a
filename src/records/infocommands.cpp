#include "infocommands.h"

#include "app/tkwbench.h"
#include "platform/dialogservice.h"
#include "records/computerform.h"
#include "records/invoer.h"
#include "results/showresults.h"

namespace {
void showModeless(QWidget &form)
{
    form.show();
    form.raise();
    form.activateWindow();
}
} // namespace

void showCurrentForm(TKWBench &app)
{
    const QString &name = app.results().computerName[CURRENT];
    if (name.isEmpty() || app.state().resultsOnScreen == 0) {
        app.platform().dialogs.message(
            QStringLiteral("You must first make a benchmark\r(or load a new one from disk)\r"
                           "before you can view the Form."),
            MsgIcon::Exclamation, QStringLiteral("Current Computer Form"));
        return;
    }
    ComputerForm &form = app.currentForm();
    form.setWindowTitle(app.state().currentFromFile == 1 ? QStringLiteral("Computer: ") + name
                                                         : QStringLiteral("Current Computer Form"));
    showModeless(form);
}

void showReferenceForm(TKWBench &app)
{
    if (app.results().computerName[REFERENCE].isEmpty()) {
        app.platform().dialogs.message(QStringLiteral("There is no Reference benchmark loaded.\r"),
                                       MsgIcon::Information, QStringLiteral("Reference computer"));
        return;
    }
    showModeless(app.referenceForm());
}

void addNoteToComputerForm(TKWBench &app)
{
    AppState &state = app.state();
    DialogService &dialogs = app.platform().dialogs;
    const QString title = QStringLiteral("Add Note to Computer Form");
    if (state.resultsOnScreen != 1) {
        dialogs.message(QStringLiteral("No benchmark has been made.\rFirst run a benchmark\r"),
                        MsgIcon::Exclamation, title);
        return;
    }
    if (state.currentFromFile == 1) {
        dialogs.message(QStringLiteral("The information about computer '") +
                            app.results().computerName[CURRENT].toUpper() +
                            QStringLiteral("' has previous been input and cannot be changed!"),
                        MsgIcon::Exclamation, title);
        return;
    }

    dialogs.setHourglass(true);
    Invoer &form = noteForm(app);
    form.prepareForCurrentComputer();
    dialogs.setHourglass(false);
    dialogs.showModal(&form);

    if (state.noteDialogResult == 1) {
        unloadNoteForm(app);
        return;
    }
    state.noteDraft = form.noteText();
    const QString &notes = state.computerNotes;
    app.results().computerName[CURRENT] = notes.left(notes.indexOf(QLatin1Char('\r')));
    showResults(app);
}
