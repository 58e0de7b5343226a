#include "scriptedrun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/startup.h"
#include "bench/cputest.h"
#include "bench/disktest.h"
#include "bench/test_video.h"
#include "bench/videotest.h"
#include "platform/consoledialogservice.h"
#include "platform/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/systemsource.h"
#include "platform/termination.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"
#include "sysinfo/frmmenus.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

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
    void (*run)(AppContext &);
    double *(*score)(BenchResults &);
};

// In the order "&All" runs them.
const TestKind TestKinds[] = {
    {"cpu", "CPU", cpuTest, [](BenchResults &r) { return &r.cpu[CURRENT]; }},
    {"video", "VIDEO", videoTest, [](BenchResults &r) { return &r.video[CURRENT]; }},
    {"disk", "DISK", diskTest, [](BenchResults &r) { return &r.disk[CURRENT]; }},
};

struct Measured
{
    const TestKind *kind;
    QList<qint64> runs;
    // The middle run, or the mean of the two middle runs for an even count.
    double median() const
    {
        QList<qint64> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype middle = sorted.size() / 2;
        return sorted.size() % 2 ? double(sorted.at(middle))
                                 : (double(sorted.at(middle - 1)) + double(sorted.at(middle))) / 2;
    }
    qint64 min() const { return *std::min_element(runs.begin(), runs.end()); }
    qint64 max() const { return *std::max_element(runs.begin(), runs.end()); }
};

// Whole scores as they are, a median between two runs with its half.
QString scoreText(double score)
{
    return QString::number(score, 'f', score == std::floor(score) ? 0 : 1);
}

// Each run starts from no score, so every repeat is a measurement of its own; within
// the run the test applies its acceptance rule as the menu commands do.
bool measure(AppContext &context, ConsoleDialogService &console, const TestKind &kind, int repeat,
             Measured &measured, ScriptedOutput &output)
{
    double *score = kind.score(context.results);
    for (int i = 0; i < repeat; ++i) {
        if (terminationSignal() != 0)
            return false;
        *score = 0;
        context.windows.testVideo().showOnScreen();
        kind.run(context);
        context.windows.testVideo().hideFromScreen();
        const QStringList errors = console.takeErrors();
        if (!errors.isEmpty()) {
            for (const QString &error : errors)
                output.err += QStringLiteral("tkwbench: ") + error + QLatin1Char('\n');
            return false;
        }
        measured.runs << qint64(std::floor(*score));
    }
    *score = measured.median();
    return true;
}

QString textLines(const QList<Measured> &results, int repeat, const qint64 *total)
{
    QString text;
    for (const Measured &m : results) {
        text += QStringLiteral("%1 %2").arg(QLatin1String(m.kind->label), scoreText(m.median()));
        if (repeat > 1)
            text += QStringLiteral(" min %1 max %2").arg(m.min()).arg(m.max());
        text += QLatin1Char('\n');
    }
    if (total)
        text += QStringLiteral("TOTAL %1\n").arg(*total);
    return text;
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

QString jsonText(AppContext &context, const QList<Measured> &results, int repeat,
                 const qint64 *total)
{
    QJsonObject scores;
    for (const Measured &m : results) {
        QJsonArray runs;
        for (qint64 run : m.runs)
            runs.append(run);
        scores.insert(QLatin1String(m.kind->name), QJsonObject{{"score", m.median()},
                                                               {"runs", runs},
                                                               {"median", m.median()},
                                                               {"min", m.min()},
                                                               {"max", m.max()},
                                                               {"unit", "score, 486DX-33 = 300"}});
    }
    QJsonArray information;
    for (int field = FirstInfoField; field <= LastInfoField; ++field)
        information.append(context.windows.systemInfo().info(field));
    const MachineIdentity machine = context.platform.system.machine();
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject root{{"program", "TKW-Windows-Benchmark"},
                     {"version", "3.0"},
                     {"timestamp", isoTimeWithOffset(now)},
                     {"host", machine.host},
                     {"machine", machineJson(machine)},
                     {"drive", driveJson(context)},
                     {"repeat", repeat},
                     {"scores", scores},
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

    QList<Measured> results;
    bool failed = false;
    for (const TestKind &kind : TestKinds) {
        if (command.tests != QLatin1String("all") && command.tests != QLatin1String(kind.name))
            continue;
        Measured measured{&kind, {}};
        if (!measure(context, console, kind, command.repeat, measured, output)) {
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
    output.out += command.json ? jsonText(context, results, command.repeat, total)
                               : textLines(results, command.repeat, total);
    if (failed)
        return 1;

    if (!command.save.isEmpty()) {
        context.results.computerName[CURRENT] = QStringLiteral("This computer");
        context.state.computerNotes = QStringLiteral("This computer");
        context.state.resultsOnScreen = 1;
        if (!saveBenchmarkFile(context, command.save.toUpper())) {
            for (const QString &error : console.takeErrors())
                output.err += QStringLiteral("tkwbench: ") + error + QLatin1Char('\n');
            if (output.err.isEmpty())
                output.err = QStringLiteral("tkwbench: could not save %1\n").arg(command.save);
            return 1;
        }
    }
    return 0;
}
