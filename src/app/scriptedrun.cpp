#include "scriptedrun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/startup.h"
#include "bench/cputest.h"
#include "bench/disktest.h"
#include "bench/repeatedscore.h"
#include "bench/test_video.h"
#include "bench/videotest.h"
#include "bench/watchedtest.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/system/systemsource.h"
#include "platform/system/termination.h"
#include "platform/ui/consoledialogservice.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"
#include "sysinfo/frmmenus.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Qt writes "Z" for UTC; a numeric offset reads the same everywhere else too.
QString isoTimeWithOffset(const QDateTime &time)
{
    const int offset = time.offsetFromUtc() / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

struct TestKind
{
    const char *name;  // as the command line and JSON name it
    const char *label; // as the printed line names it
    TestGroup group;
    void (*run)(AppContext &);
    double *(*score)(BenchResults &);
};

// In the order "&All" runs them.
const TestKind TestKinds[] = {
    {"cpu", "CPU", CpuGroup, cpuTest, [](BenchResults &r) { return &r.cpu[CURRENT]; }},
    {"video", "VIDEO", VideoGroup, videoTest, [](BenchResults &r) { return &r.video[CURRENT]; }},
    {"disk", "DISK", DiskGroup, diskTest, [](BenchResults &r) { return &r.disk[CURRENT]; }},
};

struct Measured
{
    const TestKind *kind;
    QList<qint64> runs;
    CpuTimes used;               // summed over the runs
    std::optional<bool> settled; // for --repeat auto
    QStringList warnings;

    qint64 score() const { return medianScore(runs); }
    double spread() const { return spreadPercent(runs); }
    qint64 min() const { return *std::min_element(runs.begin(), runs.end()); }
    qint64 max() const { return *std::max_element(runs.begin(), runs.end()); }
};

// One measurement of a test, from no score; within it the test applies its acceptance
// rule as the menu commands do.
bool measureOnce(AppContext &context, ConsoleDialogService &console, Measured &measured,
                 qint64 &score, ScriptedOutput &output)
{
    if (terminationSignal() != 0)
        return false;
    double *stored = measured.kind->score(context.results);
    *stored = 0;
    context.windows.testVideo().showOnScreen();
    measured.used += runWatched(context, measured.kind->run);
    context.windows.testVideo().hideFromScreen();
    const QStringList errors = console.takeErrors();
    if (!errors.isEmpty()) {
        for (const QString &error : errors)
            output.err += QStringLiteral("tkwbench: ") + error + QLatin1Char('\n');
        return false;
    }
    score = qint64(std::floor(*stored));
    return true;
}

// Each run is a measurement of its own; the score stored for the save is the median run.
bool measure(AppContext &context, ConsoleDialogService &console, const CommandLine &command,
             const RunConditions &conditions, Measured &measured, ScriptedOutput &output)
{
    const auto once = [&](qint64 &score) {
        return measureOnce(context, console, measured, score, output);
    };
    bool measuredAll = true;
    if (command.repeatAuto) {
        const RepeatEnd end = repeatUntilSettled(once, measured.runs);
        measuredAll = end != RepeatEnd::Failed;
        measured.settled = end == RepeatEnd::Settled;
    } else {
        for (int i = 0; i < command.repeat && measuredAll; ++i) {
            qint64 score = 0;
            measuredAll = once(score);
            if (measuredAll)
                measured.runs << score;
        }
    }
    if (!measuredAll)
        return false;
    *measured.kind->score(context.results) = double(measured.score());
    measured.warnings = testWarnings(measured.kind->group, conditions,
                                     {otherProcessesPercent(measured.used), measured.settled,
                                      measured.spread(), int(measured.runs.size())});
    return true;
}

QString percentText(double percent)
{
    return QString::number(percent, 'f', 1);
}

QString textLines(const QList<Measured> &results, const CommandLine &command, const qint64 *total)
{
    QString text;
    for (const Measured &m : results) {
        text += QStringLiteral("%1 %2").arg(QLatin1String(m.kind->label)).arg(m.score());
        if (command.repeatAuto || command.repeat > 1)
            text += QStringLiteral(" \u00b1%1 % (%2 runs)")
                        .arg(percentText(m.spread()))
                        .arg(m.runs.size());
        if (!command.repeatAuto && command.repeat > 1)
            text += QStringLiteral(" min %1 max %2").arg(m.min()).arg(m.max());
        text += QLatin1Char('\n');
    }
    if (total)
        text += QStringLiteral("TOTAL %1\n").arg(*total);
    return text;
}

// Each warning once, with the tests it concerns.
QList<std::pair<QString, QList<const TestKind *>>> distinctWarnings(const QList<Measured> &results)
{
    QList<std::pair<QString, QList<const TestKind *>>> warnings;
    for (const Measured &m : results) {
        for (const QString &text : m.warnings) {
            auto found = std::find_if(warnings.begin(), warnings.end(),
                                      [&](const auto &warning) { return warning.first == text; });
            if (found == warnings.end())
                warnings.append({text, {m.kind}});
            else
                found->second << m.kind;
        }
    }
    return warnings;
}

QString warningLines(const QList<Measured> &results)
{
    QString text;
    for (const auto &[warning, kinds] : distinctWarnings(results)) {
        QStringList labels;
        for (const TestKind *kind : kinds)
            labels << QLatin1String(kind->label);
        text += QStringLiteral("tkwbench: warning: ") + labels.join(QStringLiteral(", ")) +
                QStringLiteral(": ") + warning + QLatin1Char('\n');
    }
    return text;
}

template <typename T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject conditionsJson(const RunConditions &run, const QList<Measured> &results)
{
    QJsonObject tests;
    for (const Measured &m : results) {
        std::optional<double> other = otherProcessesPercent(m.used);
        if (other)
            other = std::round(*other * 10) / 10;
        tests.insert(QLatin1String(m.kind->name),
                     QJsonObject{{"otherProcessesPercent", orNull(other)}});
    }
    const DriveConditions &drive = run.drive;
    return QJsonObject{{"loadAverage", orNull(run.loadAverage)},
                       {"governor", orNull(run.governor)},
                       {"currentFrequencyMHz", orNull(run.currentFrequencyMHz)},
                       {"maximumFrequencyMHz", orNull(run.maximumFrequencyMHz)},
                       {"powerSource", orNull(run.powerSource)},
                       {"virtualMachine", orNull(run.virtualMachine)},
                       {"displayPlatform", orNull(run.displayPlatform)},
                       {"displayServer", orNull(run.displayServer)},
                       {"drive", QJsonObject{{"fileSystemType", orNull(drive.fileSystemType)},
                                             {"device", orNull(drive.device)},
                                             {"memoryBacked", orNull(drive.memoryBacked)}}},
                       {"tests", tests}};
}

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
    const Drive *drive = letter.isEmpty() ? nullptr : context.platform.fs.drive(letter.at(0));
    const QString root = drive ? drive->root : QString();
    return QJsonObject{{"letter", letter},
                       {"hostPath", root},
                       {"fileSystemType",
                        root.isEmpty() ? QString() : context.platform.system.fileSystemType(root)}};
}

QString jsonText(AppContext &context, const CommandLine &command, const RunConditions &run,
                 const QList<Measured> &results, const qint64 *total)
{
    QJsonObject scores;
    for (const Measured &m : results) {
        QJsonArray runs;
        for (qint64 score : m.runs)
            runs.append(score);
        const bool repeated = m.runs.size() > 1;
        scores.insert(QLatin1String(m.kind->name),
                      QJsonObject{{"score", m.score()},
                                  {"runs", runs},
                                  {"median", m.score()},
                                  {"min", m.min()},
                                  {"max", m.max()},
                                  {"spread", repeated ? QJsonValue(m.spread()) : QJsonValue()},
                                  {"count", m.runs.size()},
                                  {"settled", orNull(m.settled)},
                                  {"unit", "score, 486DX-33 = 300"}});
    }
    QJsonArray information;
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        information.append(context.windows.systemInfo().info(field));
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
        {"scores", scores},
        {"conditions", conditionsJson(run, results)},
        {"warnings", warningsJson(results)},
        {"information", information}};
    if (total)
        root.insert(QStringLiteral("total"), *total);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
} // namespace

int runScripted(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    HeadlessApp headless(scripted);
    AppContext &context = headless.context();
    startUp(context);
    // What start-up reports (a reference that cannot be loaded) is no failure of this run.
    console.takeErrors();

    if (!command.drive.isEmpty()) {
        if (!scripted.fs.drive(command.drive.at(0))) {
            output.err = QStringLiteral("tkwbench: drive %1 does not exist\n").arg(command.drive);
            return 2;
        }
        context.state.testDrive = command.drive;
    }

    const RunConditions conditions = startConditions(context);
    QList<Measured> results;
    bool failed = false;
    for (const TestKind &kind : TestKinds) {
        if (command.tests != QLatin1String("all") && command.tests != QLatin1String(kind.name))
            continue;
        Measured measured{&kind, {}, {}, {}, {}};
        if (!measure(context, console, command, conditions, measured, output)) {
            failed = true;
            break;
        }
        results << measured;
    }

    // A run a signal cut short has no scores to print or save.
    if (terminationSignal() != 0)
        return terminationStatus();

    qint64 totalValue = 0;
    const qint64 *total = nullptr;
    const BenchResults &r = context.results;
    if (results.size() == 3 && resultCount(r, CURRENT) == 3) {
        totalValue = qint64(totalOf(r, CURRENT));
        total = &totalValue;
    }
    output.out += command.json ? jsonText(context, command, conditions, results, total)
                               : textLines(results, command, total);
    output.err += warningLines(results);
    if (failed)
        return 1;

    if (!command.save.isEmpty()) {
        context.results.computerName[CURRENT] = QStringLiteral("This computer");
        context.state.computerNotes = QStringLiteral("This computer");
        context.state.resultsOnScreen = 1;
        int error = DosError::None;
        if (!saveBenchmarkFile(context, command.save.toUpper(), &error)) {
            // The box says what failed, the DOS number why, as the setup file's box does.
            const QString cause =
                QStringLiteral(" (Disk Error nr: %1: %2)").arg(error).arg(DosError::text(error));
            QStringList boxes = console.takeErrors();
            if (boxes.isEmpty())
                boxes << QStringLiteral("Could not save file!");
            for (const QString &box : boxes)
                output.err += QStringLiteral("tkwbench: ") + box + cause + QLatin1Char('\n');
            return 1;
        }
    }
    return 0;
}
