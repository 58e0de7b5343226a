/*
 * Opens the comparison window and exports a comparison, taking its data either from that window or
 * from the main window's two sets. The window's export signal leads back to exportComparison, so
 * its button and a direct call run the same path: choose the sets, ask for a name, derive the
 * format from it, then save.
 */
#include "comparecommands.h"

#include "compare/comparecomputers.h"
#include "compare/comparisonexport.h"
#include "compare/keptrunsets.h"
#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/ui/dialogservice.h"

namespace {
const QString ExportTitle = QStringLiteral("Export");

CompareComputers &compareWindow(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    return findOrOpen<CompareComputers>(*owner, Counting::Loaded, [&] {
        auto *window =
            new CompareComputers(context.platform, context.state, context.windows.fileDialog(),
                                 owner, keptRunSets(context.platform));
        // The window is also the connection's receiver, so the connection ends with it; the
        // captured context has to outlive the window.
        QObject::connect(window, &CompareComputers::exportRequested, window,
                         [&context] { exportComparison(context); });
        return window;
    });
}

// The main window's two sets, the reference as the base.
QList<ComparisonSet> mainWindowSets(AppContext &context)
{
    QList<ComparisonSet> sets;
    const BenchResults &results = context.results;
    for (ResultSet which : {REFERENCE, CURRENT}) {
        ComparisonSet set;
        set.name = results.computerName[which];
        set.source = which == REFERENCE
                         ? QStringLiteral("reference: ") + context.state.loadedReferenceFile
                         : QStringLiteral("current computer");
        set.scores = {results.cpu[which], results.disk[which], results.video[which]};
        InfoForm &form = context.windows.infoForm(which);
        for (int field = FirstInfoField; field <= LastInfoField; ++field) {
            // Notes can span several lines, so they stay out of the information list and are
            // stored separately below.
            if (field != NotesField)
                set.information << form.info(field);
        }
        set.notes = form.info(NotesField);
        set.notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Warnings are stored for the current set alone; the reference set keeps an empty list.
        if (which == CURRENT) {
            for (int test = 0; test < 3; ++test)
                set.warnings << results.currentWarnings[test];
        }
        sets << set;
    }
    return sets;
}
} // namespace

void showCompareComputers(AppContext &context)
{
    CompareComputers &window = compareWindow(context);
    window.show();
    window.raise();
    window.activateWindow();
}

void exportComparison(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    CompareComputers *window =
        findWindow<CompareComputers>(*context.windows.owner(), Counting::Loaded);
    // An open window without sets counts as no window. Sets and columns have to come from the same
    // source, since a column refers to its set by position.
    const bool fromWindow = window && !window->sets().isEmpty();
    const QList<ComparisonSet> sets = fromWindow ? window->sets() : mainWindowSets(context);
    const QList<ComparisonColumn> columns =
        fromWindow ? window->shownColumns() : compareWithBase(sets);

    FileDialog &dialog = context.windows.fileDialog();
    dialog.setTitle(ExportTitle);
    const QString name = dialog.chooseFileName().toUpper();
    if (name.isEmpty())
        return;
    // The format is settled before anything is written, so a name with another extension, or none,
    // ends here with a message and leaves no file.
    const std::optional<ExportFormat> format = exportFormatOf(name);
    if (!format) {
        dialogs.message(QStringLiteral("Export to a name ending in .CSV, .MD, .HTM or .SVG."),
                        MsgIcon::Exclamation, ExportTitle);
        return;
    }
    const QString path = dosJoin(withoutTrailingBackslash(context.state.benchmarkDir), name);
    if (saveExport(context.platform.fs, path, *format, sets, columns) != DosError::None) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Could not save file!"), MsgIcon::Exclamation, ExportTitle);
    }
}
