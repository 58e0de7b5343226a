/*
 * Builds the JSON report of a scripted run. jsonText takes the measured tests and the run's
 * conditions as arguments and reads the machine, the drive and the information fields from the
 * context as it writes, so it should be called while the context still has the drive that was
 * tested. The helpers each make one part of the root object.
 */
#include "runjson.h"

#include "app/commandline.h"
#include "app/measuredrun.h"
#include "core/appcontext.h"
#include "core/runconditionsjson.h"
#include "core/textforms.h"
#include "history/keptrunoutput.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/system/systemsource.h"
#include "sysinfo/frmmenus.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {
// Writes an absent value as null, so a reader can tell "settled" being unknown from its being
// false.
template <typename T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Pairs each test's name with the processor times summed over its counted runs; the discarded
// warm-up runs are not in them.
QJsonObject conditionsJson(const RunConditions &run, const QList<Measured> &results)
{
    QList<std::pair<QString, CpuTimes>> tests;
    for (const Measured &m : results)
        tests.append({QLatin1String(m.kind->name), m.used});
    return runConditionsJson(run, tests);
}

// Turns the grouping of distinctWarnings into objects, so a warning shared by two tests appears
// once with both names in "tests".
QJsonArray warningsJson(const QList<Measured> &results)
{
    QJsonArray warnings;
    for (const auto &[warning, kinds] : distinctWarnings(results)) {
        QJsonArray tests;
        for (const TestKind *kind : kinds)
            tests.append(QLatin1String(kind->name));
        warnings.append(QJsonObject{{"tests", tests}, {"text", warning}});
    }
    return warnings;
}

QJsonObject machineJson(const MachineIdentity &machine)
{
    return QJsonObject{{"cpuModel", machine.cpuModel},
                       {"logicalCores", machine.logicalCores},
                       {"memoryTotal", machine.memoryTotal},
                       {"kernel", machine.kernel},
                       {"distribution", machine.distribution},
                       {"qtVersion", machine.qtVersion},
                       {"displayPlatform", machine.displayPlatform},
                       {"videoDriver", machine.videoDriver}};
}

QJsonObject driveJson(AppContext &context)
{
    const QString letter = context.state.testDrive;
    // The empty letter is tested first because at(0) needs at least one character. With no letter
    // or an unknown drive, "hostPath" becomes an empty string.
    const Drive *drive = letter.isEmpty() ? nullptr : context.platform.fs.drive(letter.at(0));
    const QString root = drive ? drive->root : QString();
    // The file system type is asked for the scratch folder, not for the drive's root, as the two
    // can lie on different file systems.
    const QString folder = scratchFolder(context);
    return QJsonObject{{"letter", letter},
                       {"hostPath", root},
                       {"fileSystemType", folder.isEmpty()
                                              ? QString()
                                              : context.platform.system.fileSystemType(folder)}};
}
} // namespace

// Every entry of results needs at least one counted run, since min and max dereference an element.
// A null total means there is none to report.
QString jsonText(AppContext &context, const CommandLine &command, const RunConditions &run,
                 const QList<Measured> &results, const qint64 *total)
{
    QJsonObject scores;
    for (const Measured &m : results) {
        QJsonArray runs;
        for (qint64 score : m.runs)
            runs.append(score);
        QJsonArray warmup;
        for (qint64 score : m.warmup)
            warmup.append(score);
        // One run has no spread, so "spread" is then null and not 0, which would read as perfectly
        // steady runs.
        const bool repeated = m.runs.size() > 1;
        // The test's name is the key, so a second result of the same kind would replace the first.
        scores.insert(
            QLatin1String(m.kind->name),
            QJsonObject{{"score", m.score()},
                        {"runs", runs},
                        {"warmup", warmup},
                        {"median", m.score()},
                        {"min", m.min()},
                        {"max", m.max()},
                        {"spread", repeated ? QJsonValue(m.spread()) : QJsonValue()},
                        {"count", m.runs.size()},
                        {"settled", orNull(m.settled)},
                        {"unit", "score, 486DX-33 = 300"},
                        {"history", verdictJson(verdictName(m.usual.kind), m.usual.baselineMedian,
                                                m.usual.baselineCount)}});
    }
    QJsonArray information;
    // Both ends are included, and the array holds values without names: a field's position is its
    // number less FirstInfoField, so changing the range shifts what readers find.
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        information.append(context.windows.systemInfo().info(field));
    // Read once for both uses below: the host name stands at the root, the rest in "machine".
    const MachineIdentity machine = context.platform.system.machine();
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject root{
        {"program", "TKW-Windows-Benchmark"},
        {"version", "3.0"},
        {"timestamp", isoTimeWithOffset(now)},
        {"host", machine.host},
        {"machine", machineJson(machine)},
        {"drive", driveJson(context)},
        {"repeat", command.repeatAuto ? QJsonValue("auto") : QJsonValue(command.repeat)},
        {"warmup", command.warmup},
        {"scores", scores},
        {"conditions", conditionsJson(run, results)},
        {"warnings", warningsJson(results)},
        {"information", information}};
    // Unlike the values written as null, the key is left out altogether when there is no total.
    if (total)
        root.insert(QStringLiteral("total"), *total);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
