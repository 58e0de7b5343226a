/*
 * Judges whether this computer is fit to benchmark on, turning its reported conditions and a short
 * processor sample into eight lines that pass or fail. checkMachine gathers the data and passes it
 * to checkLines, which calls one small function per condition; these work from their arguments
 * alone, so checkLines can also be given made-up conditions. isReady reduces the lines to one
 * answer, which the text, the JSON and runCheck's exit code all take from it. runCheck serves the
 * command line and showMachineCheck the menu; both need the test drive in the context's state
 * before checkMachine is called.
 */
#include "machinecheck.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/scriptedrun.h"
#include "app/startup.h"
#include "bench/watchedtest.h"
#include "core/appcontext.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/system/systemsource.h"
#include "platform/ui/consoledialogservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {
// Long enough for a tick of every processor to count, short enough to wait for.
constexpr int SampleMilliseconds = 500;

const QString Ok = QStringLiteral("ok");

QString okWith(const QString &what)
{
    return Ok + QStringLiteral(" (") + what + QLatin1Char(')');
}

// An absent value still gives a passing text, "ok (not reported)": a condition the machine cannot
// tell is not held against it.
QString okWith(const std::optional<QString> &what)
{
    return okWith(what.value_or(QStringLiteral("not reported")));
}

// Passes unless the load average shows the processors too busy. The line starts out as a pass with
// "not reported" and is rewritten only when there is a load to judge.
CheckLine loadLine(const RunConditions &run, int processors)
{
    CheckLine line{"load", "Load", true, okWith(QStringLiteral("not reported"))};
    if (!run.loadAverage)
        return line;
    const QString load = QString::number(*run.loadAverage, 'f', 2);
    // Without a processor count there is nothing to hold the load against, so the load is shown
    // alone and the line passes.
    if (processors <= 0) {
        // The load average counts whole processors while busyBeyondOwnProcessor takes percent of
        // one processor, hence the factor 100: a load of 3.5 is passed as 350, on the same scale
        // as otherProcessesPercent in othersLine.
        line.text = okWith(load + QStringLiteral(" over the last minute"));
    } else if (busyBeyondOwnProcessor(*run.loadAverage * 100, processors)) {
        line.ok = false;
        line.text = QStringLiteral("the load average is %1 on %2 processors, which leaves a "
                                   "test no processor of its own: wait until other programs "
                                   "finish")
                        .arg(load)
                        .arg(processors);
    } else {
        line.text = okWith(
            QStringLiteral("%1 over the last minute on %2 processors").arg(load).arg(processors));
    }
    return line;
}

// Judges the sampled time of other programs with the same test as loadLine, so the two lines
// differ in their source: the load covers the last minute, this one only the sample.
CheckLine othersLine(const TestConditions &sample)
{
    CheckLine line{"otherProcesses", "Other programs", true,
                   okWith(QStringLiteral("not reported"))};
    if (!sample.otherProcessesPercent)
        return line;
    // The sample gives percent of one processor, the text whole processors: 250 on a machine with
    // 4 reads "2.5 of 4 processors busy".
    const QString share = QString::number(*sample.otherProcessesPercent / 100, 'f', 1);
    if (busyBeyondOwnProcessor(*sample.otherProcessesPercent, sample.processors)) {
        line.ok = false;
        line.text = QStringLiteral("they keep every processor busy (%1 of %2): close them or "
                                   "wait until they finish")
                        .arg(share)
                        .arg(sample.processors);
    } else {
        line.text =
            okWith(QStringLiteral("%1 of %2 processors busy").arg(share).arg(sample.processors));
    }
    return line;
}

CheckLine stealLine(const TestConditions &sample)
{
    CheckLine line{"steal", "Stolen time", true, okWith(QStringLiteral("not reported"))};
    if (!sample.stealPercent)
        return line;
    const QString percent = QString::number(*sample.stealPercent, 'f', 1);
    // The limit itself still passes; only a share above it fails. The unrounded value is compared,
    // so a share just over the limit can fail while the text shows it rounded to the limit.
    if (*sample.stealPercent > WarningLimits::StealPercent) {
        line.ok = false;
        // The second percent sign is no placeholder, since no digit follows it, so arg leaves it
        // in the text.
        line.text = QStringLiteral("the hypervisor takes %1 % of this machine's processor time: "
                                   "run when its host is quieter, or on a machine of its own")
                        .arg(percent);
    } else {
        line.text = okWith(percent + QStringLiteral(" %"));
    }
    return line;
}

CheckLine governorLine(const RunConditions &run)
{
    // Only this exact name fails. Any other governor passes and is named in the text.
    if (run.governor == QLatin1String("powersave"))
        return {"governor", "Governor", false,
                QStringLiteral("the processor runs in the governor \"powersave\": choose "
                               "\"performance\" (cpupower frequency-set -g performance)")};
    return {"governor", "Governor", true, okWith(run.governor)};
}

CheckLine powerLine(const RunConditions &run)
{
    if (run.powerSource == QLatin1String("battery"))
        return {"power", "Power", false,
                QStringLiteral("the computer runs on battery: connect it to the mains")};
    return {"power", "Power", true, okWith(run.powerSource)};
}

// Fails a drive that is kept in memory, since a disk test there would measure memory. Without a
// drive letter or a file system type there is nothing to judge, and the line passes as not
// reported.
CheckLine driveLine(const RunConditions &run, const QString &letter)
{
    const DriveConditions &drive = run.drive;
    if (letter.isEmpty() || !drive.fileSystemType)
        return {"drive", "Drive", true, okWith(QStringLiteral("not reported"))};
    const QString type = *drive.fileSystemType;
    // Comparing with true lets only a definite yes fail the drive.
    if (drive.memoryBacked == true) {
        // A zram device carries an ordinary file system; its device says what it is.
        const QString what = type == QLatin1String("tmpfs") || type == QLatin1String("ramfs")
                                 ? type
                                 : drive.device.value_or(type);
        // For tmpfs and ramfs the type already tells the user the trouble. Otherwise the device is
        // named, or the type if no device is known: ext4 on /dev/zram0 as drive C gives "the drive
        // C is /dev/zram0".
        return {"drive", "Drive", false,
                QStringLiteral("the drive %1 is %2: choose a disk drive with --drive or "
                               "Options > Other TestDrive")
                    .arg(letter, what)};
    }
    // Passing all three values to one arg call replaces the placeholders in a single pass, so a
    // percent sign within a device name is not taken for another placeholder.
    return {"drive", "Drive", true,
            okWith(QStringLiteral("%1 is %2 on %3")
                       .arg(letter, type, drive.device.value_or(QStringLiteral("?"))))};
}

CheckLine platformLine(const RunConditions &run)
{
    if (run.displayPlatform == QLatin1String("offscreen"))
        return {"displayPlatform", "Display", false,
                QStringLiteral("the video test would draw offscreen, in memory: run it in a "
                               "desktop session (DISPLAY or WAYLAND_DISPLAY set)")};
    return {"displayPlatform", "Display", true, okWith(run.displayPlatform)};
}

CheckLine serverLine(const RunConditions &run)
{
    // An absent displayServer equals neither name, so the dereference below is reached only when
    // there is a value.
    if (run.displayServer == QLatin1String("Xvfb") || run.displayServer == QLatin1String("Xvnc"))
        return {"displayServer", "X server", false,
                QStringLiteral("the display is a virtual X server (%1): run on the desktop's "
                               "own display")
                    .arg(*run.displayServer)};
    // Having no X server is an answer in itself here, so the text is "ok (none)" and not "ok (not
    // reported)".
    return {"displayServer", "X server", true,
            okWith(run.displayServer.value_or(QStringLiteral("none")))};
}

QString verdict(const QList<CheckLine> &lines)
{
    return isReady(lines) ? QStringLiteral("The machine is ready for benchmarking.")
                          : QStringLiteral("The machine is not ready for benchmarking: fix what "
                                           "is said above.");
}
} // namespace

QList<CheckLine> checkLines(const RunConditions &run, const CpuTimes &sample,
                            const QString &driveLetter)
{
    // The sample is worked out once, and its processor count also serves loadLine, because the run
    // conditions' load average is judged against it.
    const TestConditions now = watchedConditions(sample);
    // The order here is the order of the printed lines and of the JSON array.
    return {loadLine(run, now.processors),
            othersLine(now),
            stealLine(now),
            governorLine(run),
            powerLine(run),
            driveLine(run, driveLetter),
            platformLine(run),
            serverLine(run)};
}

// One failed line is enough to make the machine not ready. An empty list counts as ready, as
// all_of is true for no elements.
bool isReady(const QList<CheckLine> &lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const CheckLine &line) { return line.ok; });
}

QString checkText(const QList<CheckLine> &lines)
{
    QString text;
    // Each line ends in a newline, and so does the verdict after them; showMachineCheck relies on
    // that last one when it cuts off a character.
    for (const CheckLine &line : lines)
        text += QLatin1String(line.label) + QStringLiteral(": ") + line.text + QLatin1Char('\n');
    return text + verdict(lines) + QLatin1Char('\n');
}

QString checkJson(const QList<CheckLine> &lines)
{
    QJsonArray checks;
    for (const CheckLine &line : lines)
        checks.append(
            QJsonObject{{"name", QLatin1String(line.name)}, {"ok", line.ok}, {"text", line.text}});
    // The verdict's sentence is left out of the JSON; "ready" carries the same answer for a
    // program to read.
    const QJsonObject root{{"program", "TKW-Windows-Benchmark"},
                           {"version", "3.0"},
                           {"ready", isReady(lines)},
                           {"checks", checks}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QList<CheckLine> checkMachine(AppContext &context)
{
    // The conditions are read before the sample is taken, so the work of reading them falls
    // outside the sampled time.
    const RunConditions run = startConditions(context);
    const CpuTimes sample = context.platform.system.cpuTimesOver(SampleMilliseconds);
    return checkLines(run, sample, context.state.testDrive);
}

int runCheck(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    // The console is declared before the platform and the headless program that use it, so it is
    // destroyed after them.
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    HeadlessApp headless(scripted);
    AppContext &context = headless.context();
    startUp(context);
    // Takes out what the start-up sequence left in the console's errors and drops it, so that it
    // does not end up in this command's output.
    console.takeErrors();
    // The drive must be settled before checkMachine, which reads it from the state. If it cannot
    // be chosen, the exit code is 2 as for a machine that is not ready, but nothing is added to
    // output.out.
    if (!chooseTestDrive(context, command.drive, output.err))
        return 2;
    const QList<CheckLine> lines = checkMachine(context);
    output.out += command.json ? checkJson(lines) : checkText(lines);
    return isReady(lines) ? 0 : 2;
}

void showMachineCheck(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    // The sample takes about half a second, so the hourglass is shown meanwhile and taken away
    // before the box opens.
    dialogs.setHourglass(true);
    const QList<CheckLine> lines = checkMachine(context);
    dialogs.setHourglass(false);
    QString text = checkText(lines);
    // Removes the newline after the verdict, which would otherwise leave an empty line at the end
    // of the box. It has to go before the replacement below turns it into a carriage return.
    text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    dialogs.messageBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Check Machine"));
}
