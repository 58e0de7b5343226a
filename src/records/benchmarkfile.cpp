/*
 * Loads, checks and saves benchmark files as lines of text. The reading functions wrap their
 * source, a DOS path, a host path or bytes in memory, in a callback; readRecord calls it, reports
 * failures and has readBenchmark parse the bytes into a BenchmarkRecord. The load functions go on
 * through loadRead, which copies a complete record into the set that the file dialog's title
 * chooses, so that title must be set before the call. Saving runs the other way, from the current
 * set and the system information through benchmarkFileBytes to one file write.
 */
#include "benchmarkfile.h"

#include "core/appcontext.h"
#include "core/dostextfile.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/dos/hostname.h"
#include "platform/ui/dialogservice.h"
#include "results/showresults.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>

QString benchmarkPath(const AppState &state, const QString &name)
{
    return dosJoin(withoutTrailingBackslash(state.benchmarkDir), name);
}

namespace {
// A benchmark file is a few hundred bytes; anything larger is not one.
constexpr qint64 MaxRecordBytes = 1024 * 1024;
// What of a larger file is read to tell the user what it is: enough for the header.
constexpr qint64 HeadBytes = 4096;

const QString Header = QStringLiteral("TKW Benchmark 3.0");

// The title is compared exactly, case included: "Load Benchmark file" and "Load" give the current
// set, and any other title, such as "Load Reference computer", gives the reference set. Rewording
// a title where the dialog is opened therefore changes where a load goes.
ResultSet targetOfTitle(const QString &title)
{
    return title == QLatin1String("Load Benchmark file") || title == QLatin1String("Load")
               ? CURRENT
               : REFERENCE;
}

// A missing file and a bad name have texts of their own; any other error number falls back to the
// drive text.
void reportOpenFailure(DialogService &dialogs, int error, const QString &name)
{
    QString text = QStringLiteral("Diskdrive not ready!");
    if (error == DosError::FileNotFound)
        text = QStringLiteral("File '") + shownHostName(upperHostName(name)) +
               QStringLiteral("' not found!");
    else if (error == DosError::BadFileName)
        text = QStringLiteral("Filename incorrect!");
    dialogs.beep();
    dialogs.message(text, MsgIcon::Exclamation, QStringLiteral("Disk Error"));
}

QString firstField(const QString &line)
{
    QString field;
    DosTextReader(line.toUtf8()).readField(field);
    return field;
}

// Reads the numbers in file order: CPU, disk, video. On false, some of scores may already be
// overwritten. Three values of 1e308 are finite one by one but are refused, because their sum is
// infinite.
bool readScores(const QString &line, double scores[3])
{
    DosTextReader reader(line.toUtf8());
    for (int i = 0; i < 3; ++i) {
        if (reader.readNumber(scores[i]) != DosError::None)
            return false;
    }
    // The TOTAL is their sum's third: scores whose sum is beyond the largest number give
    // none, so they are no values a file can hold.
    return std::isfinite(scores[0] + scores[1] + scores[2]);
}

// The name is the notes up to their first control character, at most 30 characters.
QString nameOfNotes(const QString &notes)
{
    // For "Office PC\rsecond line" the loop stops at index 9 and the name is "Office PC"; notes
    // that start with a control character give an empty name.
    qsizetype end = 0;
    while (end < notes.size() && notes.at(end).unicode() > 31)
        ++end;
    return notes.left(qMin(end, qsizetype(30)));
}

using Benchmark = BenchmarkRecord;

// Everything after the opening of the file; false when it is no benchmark file. A file
// over the bound (whole false: only its head was read) is none, header or not.
bool readBenchmark(DialogService &dialogs, const QByteArray &bytes, bool whole,
                   Benchmark &benchmark)
{
    // The layout is fixed by line: header, scores, information fields 2 to 14, drive, then notes
    // to the end. benchmark must come in fresh, because notes are appended to it, and on false it
    // may be partly filled.
    DosTextReader file(bytes);
    QString line;
    if (file.readLine(line) != DosError::None)
        return false;
    if (firstField(line).compare(Header, Qt::CaseInsensitive) != 0) {
        dialogs.message(QStringLiteral("Sorry, the file is not a TKW-Benchmark 3.0 file."));
        return false;
    }
    // The header is checked before this, so an oversized file with a foreign header still gets the
    // message about it; one with the right header is refused here, since its head may end in the
    // middle of the data.
    if (!whole)
        return false;
    if (file.readLine(line) != DosError::None || !readScores(line, benchmark.scores))
        return false;
    // atEnd ends the loop early in a short file; the drive line below then cannot be read and the
    // file is refused.
    for (int k = FirstInfoField; k <= LastInfoField && !file.atEnd(); ++k)
        file.readLine(benchmark.info[k]);
    if (file.readLine(line) != DosError::None)
        return false;
    benchmark.drive = firstField(line);
    // A file without notes lines is accepted and leaves notes empty. The lines "PC1" and "fast"
    // become "PC1\rfast\r".
    while (file.readLine(line) == DosError::None)
        benchmark.notes += line + QLatin1Char('\r');
    return true;
}

// A load changes nothing until the whole file has been read, so a file that fails
// halfway never mixes its scores with another computer's name and notes.
void useBenchmark(AppContext &context, ResultSet target, const Benchmark &benchmark)
{
    BenchResults &results = context.results;
    results.cpu[target] = benchmark.scores[0];
    results.disk[target] = benchmark.scores[1];
    results.video[target] = benchmark.scores[2];
    if (target == CURRENT) {
        // A run's warnings belong to the scores it measured, not to a file's.
        for (QStringList &warnings : results.currentWarnings)
            warnings.clear();
        for (QString &departure : results.currentDeparture)
            departure.clear();
    }

    InfoForm &form = context.windows.infoForm(target);
    for (int k = FirstInfoField; k <= LastInfoField; ++k)
        form.setInfo(k, benchmark.info[k]);
    results.computerName[target] = nameOfNotes(benchmark.notes);
    QString notes = benchmark.notes;
    notes += target == CURRENT ? QStringLiteral("\rTested drive => ")
                               : QStringLiteral("\rTested drive =>");
    notes += benchmark.drive;
    // Set after the loop, which has already written the notes field from the file's line for it;
    // the other order would lose the notes and the drive.
    form.setInfo(NotesField, notes);

    AppState &state = context.state;
    if (target == CURRENT) {
        state.computerNotes = notes;
        // Marks the set as a file's: the Info menu then puts the computer's name in the form's
        // title and refuses a new note. A reference load leaves this flag and computerNotes alone.
        state.currentFromFile = 1;
    }
    state.noteEntered = 0;
}

enum class ReadOutcome { Read, OpenFailed, NoBenchmark };

// Reads a file with read(maxSize, startOnly); over the bound, only its head. Failures are
// reported as a load reports them.
ReadOutcome readRecord(DialogService &dialogs, const QString &name,
                       const std::function<int(QByteArray &, qint64, bool)> &read,
                       Benchmark &benchmark)
{
    QByteArray bytes;
    // read answers OutOfMemory for a file over the bound. The second call then replaces both the
    // bytes and the error with those of the head, so that the header can still be checked. Even
    // when that call succeeds the outcome cannot be Read, as whole stays false.
    int error = read(bytes, MaxRecordBytes, false);
    const bool whole = error != DosError::OutOfMemory;
    if (!whole)
        error = read(bytes, HeadBytes, true);
    if (error != DosError::None) {
        reportOpenFailure(dialogs, error, name);
        return ReadOutcome::OpenFailed;
    }
    if (!readBenchmark(dialogs, bytes, whole, benchmark)) {
        dialogs.beep();
        dialogs.message(QStringLiteral("No TKW-Benchmark file."), MsgIcon::Exclamation,
                        QStringLiteral("Error opening file"));
        return ReadOutcome::NoBenchmark;
    }
    return ReadOutcome::Read;
}

bool loadRead(AppContext &context, const QString &name,
              const std::function<int(QByteArray &, qint64, bool)> &read)
{
    AppState &state = context.state;
    const ResultSet target = targetOfTitle(context.windows.fileDialog().title());

    Benchmark benchmark;
    const ReadOutcome outcome = readRecord(context.platform.dialogs, name, read, benchmark);
    // An open failure sets loadFailed for the current set alone; a reference load keeps the old
    // value and has the false result to go by. A file that was read clears the flag for either
    // set.
    if (outcome == ReadOutcome::OpenFailed) {
        if (target == CURRENT)
            state.loadFailed = 1;
        return false;
    }
    state.loadFailed = outcome == ReadOutcome::NoBenchmark ? 1 : 0;
    if (outcome == ReadOutcome::NoBenchmark)
        return false;
    useBenchmark(context, target, benchmark);
    return true;
}
} // namespace

bool loadBenchmarkFile(AppContext &context, const QString &name)
{
    // path is what gets read, while name serves the messages. The callback may capture by
    // reference because loadRead is done with it before returning.
    const QString path = benchmarkPath(context.state, name);
    return loadRead(context, name, [&](QByteArray &bytes, qint64 maxSize, bool startOnly) {
        return context.platform.fs.readFile(path, bytes, maxSize, startOnly);
    });
}

bool loadBenchmarkHostFile(AppContext &context, const QString &hostPath)
{
    const QByteArray host = hostNameToBytes(hostPath);
    // Used for messages only. Without a slash lastIndexOf gives -1, so mid(0) keeps the whole
    // text.
    const QString name = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
    return loadRead(context, name, [&](QByteArray &bytes, qint64 maxSize, bool startOnly) {
        return context.platform.fs.readHostPath(host, bytes, maxSize, startOnly);
    });
}

QString BenchmarkRecord::computerName() const
{
    return nameOfNotes(notes);
}

// Reads without a target set, so loadFailed keeps its value too. Pass a fresh record; on false it
// may hold part of a file.
bool readBenchmarkRecord(Platform &platform, const QString &dosPath, BenchmarkRecord &record)
{
    const QString name = dosPath.mid(dosPath.lastIndexOf(QLatin1Char('\\')) + 1);
    return readRecord(
               platform.dialogs, name,
               [&](QByteArray &bytes, qint64 maxSize, bool startOnly) {
                   return platform.fs.readFile(dosPath, bytes, maxSize, startOnly);
               },
               record) == ReadOutcome::Read;
}

bool readBenchmarkHostRecord(Platform &platform, const QString &hostPath, BenchmarkRecord &record)
{
    const QByteArray host = hostNameToBytes(hostPath);
    const QString name = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
    return readRecord(
               platform.dialogs, name,
               [&](QByteArray &bytes, qint64 maxSize, bool startOnly) {
                   return platform.fs.readHostPath(host, bytes, maxSize, startOnly);
               },
               record) == ReadOutcome::Read;
}

bool loadBenchmarkBytes(AppContext &context, const QString &name, const QByteArray &bytes)
{
    return loadRead(context, name, [&](QByteArray &data, qint64 maxSize, bool startOnly) {
        // Answers as a file read would: for 2 MiB of bytes the first call gives OutOfMemory, and
        // the second, with startOnly, gives the first 4096 bytes and no error.
        data = startOnly ? bytes.left(maxSize) : bytes;
        return !startOnly && bytes.size() > maxSize ? int(DosError::OutOfMemory)
                                                    : int(DosError::None);
    });
}

QByteArray benchmarkFileBytes(const double scores[3], const QStringList &information,
                              const QString &drive, const QString &notes)
{
    QStringList lines{Header, numericPrintForm(scores[0]) + numericPrintForm(scores[1]) +
                                  numericPrintForm(scores[2])};
    // value gives an empty text past the end of the list, so a short list still writes all 13
    // lines and the drive keeps its place after them.
    for (int k = FirstInfoField; k <= LastInfoField; ++k)
        lines << information.value(k - FirstInfoField);
    lines << (drive.isEmpty() ? QStringLiteral("None") : drive);
    // Notes read from a file carry lone carriage returns; every line ends alike on disk.
    lines << notes.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return encodeSingleByteText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool saveBenchmarkFile(AppContext &context, const QString &name, int *error)
{
    InfoFields &sysInfo = context.windows.systemInfo();
    const AppState &state = context.state;
    const BenchResults &results = context.results;

    const double scores[3] = {results.cpu[CURRENT], results.disk[CURRENT], results.video[CURRENT]};
    QStringList information;
    for (int k = FirstInfoField; k <= LastInfoField; ++k)
        information << sysInfo.info(k);
    const QByteArray bytes =
        benchmarkFileBytes(scores, information, state.testDrive, state.computerNotes);

    // The screen and the form are touched after the write has succeeded, so a failed save leaves
    // them as they were; error is filled in both outcomes.
    const int written = context.platform.fs.writeFileAtomically(benchmarkPath(state, name), bytes);
    if (error)
        *error = written;
    if (written != DosError::None) {
        context.platform.dialogs.message(QStringLiteral("Could not save file!"),
                                         MsgIcon::Exclamation);
        return false;
    }
    showResults(context);
    InfoForm &form = context.windows.infoForm(CURRENT);
    for (int k = FirstInfoField; k <= LastInfoField; ++k)
        form.setInfo(k, sysInfo.info(k));
    form.setInfo(NotesField, state.computerNotes);
    return true;
}
