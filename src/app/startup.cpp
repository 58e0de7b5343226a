#include "startup.h"

#include "core/appcontext.h"
#include "core/readonlydrive.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/dos/hostname.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "records/setupfile.h"
#include "results/showresults.h"

#include <QKeySequence>

#include <algorithm>

namespace {
// A desktop passes a file with its full host path: the file's folder then becomes
// the benchmark directory, as if it had been chosen in the file dialog.
QString commandLineFileName(AppContext &context, const QString &text)
{
    DosFileSystem &fs = context.platform.fs;
    const QString path = text.startsWith(QLatin1Char('/')) ? fs.toDosPath(text) : text;
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    if (cut < 0)
        return path.toUpper();
    QString folder;
    if (fs.resolveExisting(path.left(cut + 1), folder) == DosError::None)
        context.state.benchmarkDir = withoutTrailingBackslash(fs.toDosPath(folder));
    return path.mid(cut + 1).toUpper();
}

// The command line names a host file by its bytes, relative to the shell's folder; its
// folder becomes the benchmark directory where a drive holds it. False when there is
// no such host file.
bool loadCommandLineHostFile(AppContext &context, const QString &text)
{
    DosFileSystem &fs = context.platform.fs;
    const QString host = fs.absoluteHostName(text);
    if (!fs.hostEntryExists(hostNameToBytes(host)))
        return false;
    const QString folder = host.left(host.lastIndexOf(QLatin1Char('/')) + 1);
    // A folder whose name is no text has no DOS name.
    if (hostNameToBytes(folder) == folder.toUtf8()) {
        const QString dosFolder = fs.toDosPath(folder);
        if (!dosFolder.isEmpty())
            context.state.benchmarkDir = withoutTrailingBackslash(dosFolder);
    }
    loadBenchmarkHostFile(context, host);
    return true;
}
} // namespace

void startUp(AppContext &context)
{
    Platform &platform = context.platform;
    AppState &state = context.state;
    DosFileSystem &fs = platform.fs;
    const QString programDir = fs.toDosPath(platform.programDir);
    state.benchmarkDir = programDir;
    state.setupDir = programDir;
    fs.changeDrive(programDir);
    fs.changeDirectory(programDir);

    const QString readOnly = findReadOnlyDrive(fs);
    if (!readOnly.isEmpty())
        state.readOnlyDrive = readOnly;

    const QString commandLine = platform.commandLine.toUpper();
    state.benchmarkDir = withoutTrailingBackslash(state.benchmarkDir);

    if (readSetup(context) && commandLine.isEmpty() && !state.referenceFile.isEmpty()) {
        state.loadedReferenceFile = state.referenceFile;
        context.windows.fileDialog().setTitle(QStringLiteral("Loading reference"));
        loadBenchmarkFile(context, state.referenceFile);
    }

    if (state.testDrive.isEmpty())
        state.testDrive = fs.currentDirectory().left(2).toUpper();
    if (state.screenColour < 0)
        state.screenColour = palette16(7);
    if (state.graphType == 0)
        state.graphType = 2;

    context.windows.resultsSurface().setBackColour(Colour(state.screenColour));
    context.windows.setDiskItemCaption(QStringLiteral("&Diskdrive ") + state.testDrive);

    if (!commandLine.isEmpty()) {
        context.windows.fileDialog().setTitle(QStringLiteral("Load"));
        state.referenceFile = commandLine;
        if (!loadCommandLineHostFile(context, platform.commandLine))
            loadBenchmarkFile(context, commandLineFileName(context, platform.commandLine));
        if (state.loadFailed == 0) {
            showResults(context);
            state.currentLoaded = 1;
            platform.dialogs.sendKey(context.windows.owner(), QKeySequence(Qt::Key_F5));
        }
    }
}
