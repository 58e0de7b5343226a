/*
 * Decides which warnings go with a test's score. testWarnings walks the Rules table from top to
 * bottom, passes over the rules that do not concern the test and collects the sentence of each
 * check that returns one, so the table's order is the order of the warnings. The checks see
 * nothing but the run's conditions and the test's own, and a value that is not known raises no
 * warning. watchedConditions supplies the processor shares these checks read.
 */
#include "runwarnings.h"

#include <cmath>

namespace {
const QString CompareWithCare = QStringLiteral(": compare with care");

QString percentText(double percent)
{
    return QString::number(percent, 'f', 1);
}

// One rule: the tests it concerns and, where it holds, its sentence.
struct Rule
{
    // Both members are plain function pointers, so a lambda in the table cannot capture anything;
    // what a rule needs has to arrive through its parameters.
    bool (*concerns)(TestGroup test);
    std::optional<QString> (*check)(const RunConditions &run, const TestConditions &test);
};

bool everyTest(TestGroup)
{
    return true;
}

const Rule Rules[] = {
    {everyTest,
     [](const RunConditions &, const TestConditions &test) -> std::optional<QString> {
         const std::optional<double> other = test.otherProcessesPercent;
         // With 4 processors, 310 % used by others leaves 4 - 3.1 = 0.9 of a processor and warns;
         // 300 % leaves exactly 1 and does not.
         if (!other || !busyBeyondOwnProcessor(*other, test.processors))
             return std::nullopt;
         // The share counts one processor as 100 %, so dividing by 100 gives processors: 310 %
         // reads "3.1 of 4".
         return QStringLiteral("Other programs kept every processor busy (%1 of %2) during "
                               "this test")
                    .arg(percentText(*other / 100))
                    .arg(test.processors) +
                CompareWithCare;
     }},
    {everyTest,
     [](const RunConditions &, const TestConditions &test) -> std::optional<QString> {
         // The limit itself still passes: exactly 2 % gives no warning.
         if (!test.stealPercent || *test.stealPercent <= WarningLimits::StealPercent)
             return std::nullopt;
         return QStringLiteral("The hypervisor took %1 % of this machine's processor time "
                               "during this test")
                    .arg(percentText(*test.stealPercent)) +
                CompareWithCare;
     }},
    {everyTest,
     [](const RunConditions &run, const TestConditions &) -> std::optional<QString> {
         // An empty optional differs from every value, so an unknown governor leaves here too. The
         // power source below works the same way.
         if (run.governor != QLatin1String("powersave"))
             return std::nullopt;
         return QStringLiteral("The processor ran in its power-saving governor \"powersave\"") +
                CompareWithCare;
     }},
    {everyTest,
     [](const RunConditions &run, const TestConditions &) -> std::optional<QString> {
         if (run.powerSource != QLatin1String("battery"))
             return std::nullopt;
         return QStringLiteral("The computer ran on battery") + CompareWithCare;
     }},
    {[](TestGroup test) { return test == DiskGroup; },
     [](const RunConditions &run, const TestConditions &) -> std::optional<QString> {
         // Compared with true rather than tested for a value: both false and unknown return here.
         if (run.drive.memoryBacked != true)
             return std::nullopt;
         const QString type = run.drive.fileSystemType.value_or(QString());
         // For tmpfs and ramfs the type itself tells the reader that it is memory. Any other type
         // is named by its device, or by the type again when the device is not known.
         const QString what = type == QLatin1String("tmpfs") || type == QLatin1String("ramfs")
                                  ? type
                                  : run.drive.device.value_or(type);
         return QStringLiteral("The disk test ran on %1, which is memory, not a drive").arg(what) +
                CompareWithCare;
     }},
    {[](TestGroup test) { return test == VideoGroup; },
     [](const RunConditions &run, const TestConditions &) -> std::optional<QString> {
         // Tested before the display server, so a run that matches both gets this one sentence.
         if (run.displayPlatform == QLatin1String("offscreen"))
             return QStringLiteral("The video test drew on the offscreen platform (memory "
                                   "drawing, not the graphics path)") +
                    CompareWithCare;
         // A match also proves that the optional holds a value, which the dereference in the
         // sentence relies on.
         if (run.displayServer == QLatin1String("Xvfb") ||
             run.displayServer == QLatin1String("Xvnc"))
             return QStringLiteral("The video test drew on a virtual X server (%1), not the "
                                   "graphics path")
                        .arg(*run.displayServer) +
                    CompareWithCare;
         return std::nullopt;
     }},
    {everyTest,
     [](const RunConditions &, const TestConditions &test) -> std::optional<QString> {
         // Only an explicit false goes on; runs that were not repeated leave settled empty and
         // return here.
         if (test.settled != false)
             return std::nullopt;
         return QStringLiteral("The score did not settle: its spread was %1 % after %2 runs, "
                               "more than %3 %")
                    .arg(percentText(test.spreadPercent))
                    .arg(test.runs)
                    .arg(WarningLimits::SettledSpreadPercent) +
                CompareWithCare;
     }},
};
} // namespace

// The fields settled, spreadPercent and runs keep their defaults, so the rule about settling stays
// silent until a caller sets them.
TestConditions watchedConditions(const CpuTimes &used)
{
    TestConditions conditions;
    conditions.otherProcessesPercent = otherProcessesPercent(used);
    conditions.processors = used.processors;
    conditions.stealPercent = stealPercent(used);
    return conditions;
}

bool busyBeyondOwnProcessor(double otherProcessesPercent, int processors)
{
    // 0 stands for an unknown count. Without this exit the subtraction would give 0 or less, which
    // is below the limit, and every such test would warn.
    if (processors <= 0)
        return false;
    return processors - otherProcessesPercent / 100 < WarningLimits::OwnProcessorShare;
}

QStringList testWarnings(TestGroup test, const RunConditions &run, const TestConditions &conditions)
{
    QStringList warnings;
    for (const Rule &rule : Rules) {
        if (!rule.concerns(test))
            continue;
        if (const std::optional<QString> text = rule.check(run, conditions))
            warnings << *text;
    }
    return warnings;
}
