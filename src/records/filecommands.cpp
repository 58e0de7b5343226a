#include "filecommands.h"

#include "core/appcontext.h"
#include "platform/ui/dialogservice.h"
#include "records/benchmarkfile.h"
#include "records/invoer.h"
#include "results/showresults.h"

namespace {
// Shows the file dialog under title (which also chooses the set a load fills);
// the accepted name in upper case, or an empty text when the dialog was left.
QString askFileName(AppContext &context, const QString &title)
{
    FileDialog &dialog = context.windows.fileDialog();
    dialog.setTitle(title);
    return dialog.chooseFileName().toUpper();
}
} // namespace

void loadCurrentCommand(AppContext &context)
{
    const QString name = askFileName(context, QStringLiteral("Load Benchmark file"));
    if (name.isEmpty())
        return;
    context.state.referenceFile = name;
    loadBenchmarkFile(context, name);
    if (context.state.loadFailed == 0) {
        showResults(context);
        context.state.currentLoaded = 1;
    }
}

void loadReferenceCommand(AppContext &context)
{
    const QString name = askFileName(context, QStringLiteral("Load Reference computer"));
    if (name.isEmpty())
        return;
    context.state.referenceFile = name;
    context.state.loadedReferenceFile = name;
    // A failed load leaves the screen as it was, with the old reference on it.
    if (loadBenchmarkFile(context, name))
        showResults(context);
}

void saveCommand(AppContext &context)
{
    AppState &state = context.state;
    DialogService &dialogs = context.platform.dialogs;
    if (state.resultsOnScreen != 1) {
        dialogs.message(QStringLiteral("You must first make a\rnew benchmark."),
                        MsgIcon::Exclamation, QStringLiteral("Save benchmark"));
        return;
    }
    // A set that a test run named for want of a name gets its note first; the
    // note does not rename it, so the next save asks again.
    if (context.results.computerName[CURRENT].compare(QLatin1String("This Computer"),
                                                      Qt::CaseInsensitive) == 0) {
        Invoer &form = noteForm(context);
        dialogs.showModal(&form);
        state.noteDraft = form.noteText();
        unloadNoteForm(context);
        if (state.noteDialogResult == 1)
            return;
    }
    dialogs.setHourglass(false);

    const QString name = askFileName(context, QStringLiteral("Save Benchmark"));
    if (name.isEmpty())
        return;
    state.referenceFile = name;
    saveBenchmarkFile(context, name);
}
