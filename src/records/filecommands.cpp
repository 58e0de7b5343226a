#include "filecommands.h"

#include "app/tkwbench.h"
#include "output/fileform.h"
#include "platform/dialogservice.h"
#include "records/benchmarkfile.h"
#include "records/invoer.h"
#include "results/showresults.h"

namespace {
// Shows the file dialog under title (which also chooses the set a load fills);
// the accepted name in upper case, or an empty text when the dialog was left.
QString askFileName(TKWBench &app, const QString &title)
{
    FileForm &dialog = app.fileForm();
    dialog.setWindowTitle(title);
    dialog.refreshFileList();
    app.platform().dialogs.showModal(&dialog);
    if (!dialog.fileDialogConfirmed())
        return QString();
    return dialog.nameText().toUpper();
}
} // namespace

void loadCurrentCommand(TKWBench &app)
{
    const QString name = askFileName(app, QStringLiteral("Load Benchmark file"));
    if (name.isEmpty())
        return;
    app.state().referenceFile = name;
    loadBenchmarkFile(app, name);
    if (app.state().loadFailed == 0) {
        showResults(app);
        app.state().currentLoaded = 1;
    }
}

void loadReferenceCommand(TKWBench &app)
{
    const QString name = askFileName(app, QStringLiteral("Load Reference computer"));
    if (name.isEmpty())
        return;
    app.state().referenceFile = name;
    app.state().loadedReferenceFile = name;
    // A failed load leaves the screen as it was, with the old reference on it.
    if (loadBenchmarkFile(app, name))
        showResults(app);
}

void saveCommand(TKWBench &app)
{
    AppState &state = app.state();
    DialogService &dialogs = app.platform().dialogs;
    if (state.resultsOnScreen != 1) {
        dialogs.message(QStringLiteral("You must first make a\rnew benchmark."),
                        MsgIcon::Exclamation, QStringLiteral("Save benchmark"));
        return;
    }
    // A set that a test run named for want of a name gets its note first; the
    // note does not rename it, so the next save asks again.
    if (app.results().computerName[CURRENT].compare(QLatin1String("This Computer"),
                                                    Qt::CaseInsensitive) == 0) {
        Invoer &form = noteForm(app);
        dialogs.showModal(&form);
        state.noteDraft = form.noteText();
        unloadNoteForm(app);
        if (state.noteDialogResult == 1)
            return;
    }
    dialogs.setHourglass(false);

    const QString name = askFileName(app, QStringLiteral("Save Benchmark"));
    if (name.isEmpty())
        return;
    state.referenceFile = name;
    saveBenchmarkFile(app, name);
}
