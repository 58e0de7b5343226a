/*
 * Lists the run history and adds benchmark files to it. The list goes straight from the store to
 * one of three output formats. The import finds each file, reads it into a record, turns that into
 * a KeptRun and hands it to the store, with the reader's messages caught by a console dialog
 * object. Results go to output.out, problems and the store's notices to output.err.
 */
#include "historyrun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "history/keptrunoutput.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/dos/hostname.h"
#include "platform/history/historystore.h"
#include "platform/platform.h"
#include "platform/ui/consoledialogservice.h"
#include "records/benchmarkfile.h"

namespace {
// The reader's messages, each after the file's name as it was given.
QString problems(ConsoleDialogService &console, const QString &given)
{
    QString text;
    for (const QString &error : console.takeErrors())
        text += QStringLiteral("tkwbench: %1: %2\n").arg(given, error);
    return text;
}

// As `tkwbench FILE.TKW` finds the file: a host file relative to the shell's folder, else
// a DOS name in the program's folder. Empty with the open failure reported when neither.
QString hostFileOf(AppContext &context, const QString &given)
{
    DosFileSystem &fs = context.platform.fs;
    const QString host = fs.absoluteHostName(given);
    if (fs.hostEntryExists(hostNameToBytes(host)))
        return host;
    // The second try joins the upper-cased name to the program's folder. If that fails as well,
    // the host name is returned even though nothing is there, so that the reader fails on it and
    // supplies the message.
    QString resolved;
    const QString dos = dosJoin(fs.toDosPath(context.platform.programDir), given.toUpper());
    if (fs.resolveExisting(dos, resolved) == DosError::None)
        return resolved;
    return host;
}

KeptRun importedRun(const BenchmarkRecord &record, const QDateTime &modified)
{
    KeptRun run;
    run.time = modified;
    run.source = QStringLiteral("import");
    run.program = QStringLiteral("TKW-Windows-Benchmark");
    run.version = QStringLiteral("3.0");
    run.scoreVersion = QStringLiteral("1");
    run.repeat = QStringLiteral("1");
    run.driveLetter = record.drive;
    static const char *const Tests[] = {"cpu", "disk", "video"};
    qint64 sum = 0;
    int valid = 0;
    // A score of 0 or less adds no test. The total needs three scores above 2: 300, 200 and 101
    // give 601 / 3 = 200, while 300, 200 and 2 keep three tests but set no total.
    for (int i = 0; i < 3; ++i) {
        const qint64 score = qint64(record.scores[i]);
        if (score <= 0)
            continue;
        KeptTest test;
        test.test = QLatin1String(Tests[i]);
        test.runs = {score};
        test.median = score;
        test.count = 1;
        run.tests << test;
        sum += score;
        valid += score > 2 ? 1 : 0;
    }
    if (valid == 3)
        run.total = sum / 3;
    for (int k = FirstInfoField; k <= LastInfoField; ++k)
        run.information << record.info[k];
    QString notes = record.notes;
    // One trailing carriage return is dropped before the notes are kept.
    if (notes.endsWith(QLatin1Char('\r')))
        notes.chop(1);
    run.notes = notes;
    // The name as a load gives it: up to the first control character, 30 at most.
    qsizetype end = 0;
    // Characters up to 31 end the name, so notes of "OFFICE PC", a line break and more text give
    // OFFICE PC.
    while (end < notes.size() && notes.at(end).unicode() > 31)
        ++end;
    run.computerName = notes.left(qMin(end, qsizetype(30)));
    return run;
}
} // namespace

int runHistoryList(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    HistoryStore *history = platform.history;
    QString error;
    // Without a store the list is empty and error stays empty, so the command prints an empty list
    // and returns 0. The import treats the same case as a failure.
    const QList<KeptRun> runs = history ? history->runs(true, error) : QList<KeptRun>();
    const QString notice = history ? history->takeNotice() : QString();
    if (!notice.isEmpty())
        output.err += QStringLiteral("tkwbench: notice: ") + notice + QLatin1Char('\n');
    if (!error.isEmpty()) {
        output.err += QStringLiteral("tkwbench: the run history cannot be read: ") + error +
                      QLatin1Char('\n');
        return 1;
    }
    output.out += command.json  ? keptRunsJson(runs)
                  : command.csv ? keptRunsCsv(runs)
                                : keptRunsText(runs);
    return 0;
}

int runHistoryImport(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    HeadlessApp headless(scripted);
    AppContext &context = headless.context();
    HistoryStore *history = platform.history;
    if (!history) {
        output.err += QStringLiteral("tkwbench: there is no run history here\n");
        return 1;
    }
    int status = 0;
    for (const QString &given : command.files) {
        const QString host = hostFileOf(context, given);
        BenchmarkRecord record;
        // A file that cannot be read sets the status and the loop goes on, so later files are
        // still imported and the command ends with 1.
        if (!readBenchmarkHostRecord(context.platform, host, record)) {
            output.err += problems(console, given);
            status = 1;
            continue;
        }
        // Messages left by a successful read are thrown away here, or they would be printed under
        // the name of the next file that fails.
        console.takeErrors();
        // The run is dated by the file's modification time, not by the time of the import.
        const KeptRun run =
            importedRun(record, context.platform.fs.hostModified(hostNameToBytes(host)));
        QString error;
        const qint64 id = history->record(run, error);
        const QString notice = history->takeNotice();
        if (!notice.isEmpty())
            output.err += QStringLiteral("tkwbench: notice: ") + notice + QLatin1Char('\n');
        // An id of 0 means the store did not keep the run. The notice is printed before this test,
        // so it appears in either case.
        if (id == 0) {
            output.err += QStringLiteral("tkwbench: %1 could not be kept: %2\n").arg(given, error);
            status = 1;
            continue;
        }
        output.out += QStringLiteral("%1: kept as run %2\n").arg(given).arg(id);
    }
    return status;
}
