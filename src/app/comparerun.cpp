/*
 * Loads every named set, works out the columns against the first one and then either prints them
 * in one format or saves them to a file. Loading runs on a copy of the platform whose dialogs are
 * a console object, so messages that would open a window are collected and written to the error
 * output. One set that fails to load ends the run before anything is compared.
 */
#include "comparerun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/scriptedrun.h"
#include "compare/comparisonexport.h"
#include "compare/comparisonsources.h"
#include "compare/keptrunsets.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostname.h"
#include "platform/platform.h"
#include "platform/ui/consoledialogservice.h"

namespace {
void reportErrors(ConsoleDialogService &console, const QString &shown, ScriptedOutput &output)
{
    for (const QString &error : console.takeErrors())
        output.err +=
            QStringLiteral("tkwbench: ") + shown + QStringLiteral(": ") + error + QLatin1Char('\n');
}

// The export goes where the shell's folder puts it, saved as every save of the program is.
int exportTo(Platform &platform, const QString &name, const QList<ComparisonSet> &sets,
             const QList<ComparisonColumn> &columns, ScriptedOutput &output)
{
    // The name goes from the shell's folder to a full host name and then to a DOS path, which
    // saveExport needs. An empty DOS path is reported as path not found, in the same message as a
    // failed save.
    const QString host = platform.fs.absoluteHostName(name);
    const QString dosPath = platform.fs.toDosPath(host);
    const int error = dosPath.isEmpty()
                          ? int(DosError::PathNotFound)
                          : saveExport(platform.fs, dosPath, *exportFormatOf(name), sets, columns);
    if (error != DosError::None) {
        output.err += QStringLiteral("tkwbench: %1: could not save the export (%2)\n")
                          .arg(shownHostName(host), DosError::text(error));
        return 1;
    }
    return 0;
}
} // namespace

int runCompare(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    ComparisonSources sources(scripted, keptRunSets(scripted));
    QList<ComparisonSet> sets;
    // The order is kept, because the first set is the base.
    for (const QString &name : command.files) {
        ComparisonSet set;
        if (!sources.loadNamed(name, set)) {
            reportErrors(console, sources.shownName(name), output);
            return 1;
        }
        sets << set;
    }
    const QList<ComparisonColumn> columns =
        orderedColumns(compareWithBase(sets), {}, command.sortGroup);
    // An export replaces the printed table, so --json together with --export prints nothing.
    if (!command.exportFile.isEmpty())
        return exportTo(platform, command.exportFile, sets, columns, output);
    if (command.json)
        output.out += comparisonJson(sets, columns);
    else if (command.csv)
        output.out += comparisonCsv(sets, columns);
    else if (command.markdown)
        output.out += comparisonMarkdown(sets, columns);
    else
        output.out += comparisonText(sets, columns);
    return 0;
}
