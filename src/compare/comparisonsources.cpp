/*
 * Turns a command line argument or a DOS path into a filled ComparisonSet. loadNamed picks the
 * route by the argument's form: the history loader, a host file or a DOS file. Both file routes
 * read the bytes under a size limit and pass them to fromBytes, which takes text opening with a
 * brace as a scripted run's JSON and leaves the rest to the benchmark reader given as a callback.
 * runOutputSet starts from an empty set, so the source is written only after it succeeds.
 */
#include "comparisonsources.h"

#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/dos/hostname.h"
#include "platform/platform.h"
#include "platform/ui/dialogservice.h"
#include "records/benchmarkfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A scripted run's JSON of 15 runs a test is a few kilobytes; a megabyte is none.
constexpr qint64 MaxSetBytes = 1024 * 1024;
// In the order of ComparisonSet's arrays: the index of a key is the index of its score and runs.
const char *const TestKeys[3] = {"cpu", "disk", "video"};
constexpr qsizetype MaxRunsOfATest = 1000;

bool looksLikeJson(const QByteArray &bytes)
{
    // Only the first character after white space counts. A file that passes here but fails as JSON
    // gets no second try as a benchmark file.
    return bytes.trimmed().startsWith('{');
}

void fromRecord(const BenchmarkRecord &record, const QString &source, ComparisonSet &set)
{
    set = ComparisonSet{};
    set.kind = ComparisonSet::Source::BenchmarkFile;
    set.source = source;
    set.name = record.computerName();
    for (int test = 0; test < 3; ++test)
        set.scores[size_t(test)] = record.scores[test];
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        set.information << record.info[field];
    set.notes = record.notes;
    set.notes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    set.drive = record.drive;
}

// Absent and null values read the same, so a condition that could not be measured still gets its
// line.
QString valueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("not known");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    default:
        return value.toString();
    }
}

// The conditions as lines, nested objects named by their path: "drive.fileSystemType: ext4".
void conditionLines(const QJsonObject &object, const QString &prefix, QStringList &lines)
{
    // QJsonObject iterates in key order, so the lines come sorted by key, not in the order of the
    // file. An empty nested object adds no line.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString name = prefix + it.key();
        if (it.value().isObject())
            conditionLines(it.value().toObject(), name + QLatin1Char('.'), lines);
        else
            lines << name + QStringLiteral(": ") + valueText(it.value());
    }
}
} // namespace

// Leaves the set untouched; loadHistory shows the error text in its dialog.
bool noHistorySets(const QString &id, ComparisonSet &set, QString &error)
{
    Q_UNUSED(id);
    Q_UNUSED(set);
    error = QStringLiteral("history runs are not available");
    return false;
}

// Until the program name is checked the set keeps its old content. A failure after that, on too
// many runs, leaves it partly filled, so callers must not use the set when this returns false.
bool runOutputSet(const QByteArray &json, ComparisonSet &set, QString &error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    const QJsonObject root = document.object();
    // Text that is not JSON gives a null document; valid JSON whose top level is an array gives an
    // empty root object, which the name test rejects.
    if (document.isNull() ||
        root.value(QLatin1String("program")).toString() != QLatin1String("TKW-Windows-Benchmark")) {
        error = QStringLiteral("No TKW-Benchmark run.");
        return false;
    }
    set = ComparisonSet{};
    set.kind = ComparisonSet::Source::RunOutput;
    set.name = root.value(QLatin1String("host")).toString();
    set.timestamp = root.value(QLatin1String("timestamp")).toString();
    const QJsonObject scores = root.value(QLatin1String("scores")).toObject();
    for (int test = 0; test < 3; ++test) {
        const QJsonObject measured = scores.value(QLatin1String(TestKeys[test])).toObject();
        // A missing test or score reads as 0, which is at or below the limit for a result, so the
        // test counts as not measured.
        set.scores[size_t(test)] = measured.value(QLatin1String("score")).toDouble();
        const QJsonArray runs = measured.value(QLatin1String("runs")).toArray();
        // --repeat makes at most MaxRunsOfATest; a file with more is not a run of ours, and
        // the interval's work grows with every run.
        if (runs.size() > MaxRunsOfATest) {
            error =
                QStringLiteral("More runs of a test than --repeat makes: no TKW-Benchmark run.");
            return false;
        }
        // The order of the file is kept, since runs are stored in the order measured.
        for (const QJsonValue &run : runs)
            set.runs[size_t(test)] << run.toDouble();
    }
    for (const QJsonValue &line : root.value(QLatin1String("information")).toArray())
        set.information << line.toString();
    const QJsonObject drive = root.value(QLatin1String("drive")).toObject();
    set.drive = drive.value(QLatin1String("letter")).toString();
    conditionLines(root.value(QLatin1String("conditions")).toObject(), QString(), set.conditions);
    // Each warning becomes one line led by its tests: "cpu" and "disk" with the text "unsteady"
    // give "CPU, DISK: unsteady".
    for (const QJsonValue &warning : root.value(QLatin1String("warnings")).toArray()) {
        QStringList tests;
        for (const QJsonValue &test : warning.toObject().value(QLatin1String("tests")).toArray())
            tests << test.toString().toUpper();
        set.warnings << tests.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                            warning.toObject().value(QLatin1String("text")).toString();
    }
    return true;
}

// Only a reference to the platform is kept, so it must outlive this object.
ComparisonSources::ComparisonSources(Platform &platform, HistorySetLoader history)
    : m_platform(platform), m_history(std::move(history))
{
}

bool ComparisonSources::loadNamed(const QString &argument, ComparisonSet &set)
{
    // Tested before any file lookup, so a relative file whose own name begins with the prefix
    // needs a folder in front, such as "./".
    if (argument.startsWith(HistoryPrefix))
        return loadHistory(argument.mid(HistoryPrefix.size()), set);
    const QString host = m_platform.fs.absoluteHostName(argument);
    // An absolute name is the host's alone; a relative one not found in the shell's
    // folder is taken as DOS names are, in the program's folder.
    if (argument.startsWith(QLatin1Char('/')) ||
        m_platform.fs.hostEntryExists(hostNameToBytes(host)))
        return loadHost(host, set);
    // A colon or a leading backslash marks a name that is passed on unchanged. Other names are
    // upper-cased and joined to the program's folder, so "bench.tkw" is looked for there as
    // "BENCH.TKW".
    const bool fullDosPath =
        argument.contains(QLatin1Char(':')) || argument.startsWith(QLatin1Char('\\'));
    return loadDosFile(fullDosPath ? argument
                                   : dosJoin(withoutTrailingBackslash(
                                                 m_platform.fs.toDosPath(m_platform.programDir)),
                                             argument.toUpper()),
                       set);
}

QString ComparisonSources::shownName(const QString &argument) const
{
    const QString host = m_platform.fs.absoluteHostName(argument);
    // These tests mirror the choice made in loadNamed; change both together, or messages will name
    // a different file from the one tried.
    if (argument.startsWith(HistoryPrefix) ||
        (!argument.startsWith(QLatin1Char('/')) &&
         !m_platform.fs.hostEntryExists(hostNameToBytes(host))))
        return shownHostName(argument);
    return shownHostName(host);
}

// A file's bytes as a set: the output of a scripted run is JSON, anything else is read as
// a benchmark file by readRecord.
bool ComparisonSources::fromBytes(const QByteArray &bytes, int error, const QString &shown,
                                  const std::function<bool(BenchmarkRecord &)> &readRecord,
                                  ComparisonSet &set)
{
    // After a read error the bytes are not examined. Control falls through to readRecord, which
    // meets the failure itself and reports it.
    if (error == DosError::None && looksLikeJson(bytes)) {
        QString failure;
        if (!runOutputSet(bytes, set, failure)) {
            m_platform.dialogs.message(failure, MsgIcon::Exclamation,
                                       QStringLiteral("Error opening file"));
            return false;
        }
        set.source = shown;
        return true;
    }
    BenchmarkRecord record;
    // No message here: the reader has already shown its own, and a second would repeat it.
    if (!readRecord(record))
        return false;
    fromRecord(record, shown, set);
    return true;
}

bool ComparisonSources::loadHost(const QString &hostPath, ComparisonSet &set)
{
    QByteArray bytes;
    // These bytes only serve to recognise and parse JSON. For a benchmark file the callback goes
    // back to the path and reads the record from there.
    const int error = m_platform.fs.readHostPath(hostNameToBytes(hostPath), bytes, MaxSetBytes);
    return fromBytes(
        bytes, error, shownHostName(hostPath),
        [&](BenchmarkRecord &record) {
            return readBenchmarkHostRecord(m_platform, hostPath, record);
        },
        set);
}

bool ComparisonSources::loadDosFile(const QString &dosPath, ComparisonSet &set)
{
    QByteArray bytes;
    const int error = m_platform.fs.readFile(dosPath, bytes, MaxSetBytes);
    // The host name is wanted for display only; where it stays empty the DOS path is shown
    // instead.
    QString host;
    m_platform.fs.resolveExisting(dosPath, host);
    return fromBytes(
        bytes, error, host.isEmpty() ? dosPath : shownHostName(host),
        [&](BenchmarkRecord &record) { return readBenchmarkRecord(m_platform, dosPath, record); },
        set);
}

bool ComparisonSources::loadHistory(const QString &id, ComparisonSet &set)
{
    QString error;
    if (!m_history(id, set, error)) {
        m_platform.dialogs.message(error, MsgIcon::Exclamation);
        return false;
    }
    // Set after the loader has run, so they replace whatever kind and source it filled in.
    set.kind = ComparisonSet::Source::History;
    set.source = HistoryPrefix + id;
    return true;
}
