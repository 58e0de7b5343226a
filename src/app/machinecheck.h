#pragma once

#include "core/runwarnings.h"

#include <QList>
#include <QString>

struct AppContext;
struct CommandLine;
struct Platform;
struct ScriptedOutput;

// One condition of a machine ready for benchmarking: fine, or what is wrong and what the
// user can do about it.
struct CheckLine
{
    const char *name;  // as the JSON names it: "load", "otherProcesses", ...
    const char *label; // as the line names it: "Load", "Other programs", ...
    bool ok;
    QString text; // "ok (...)" or the trouble and its remedy
};

// Decides each condition from what the machine reports now: run's conditions (with the
// drive of the scratch folder on driveLetter) and a short sample of the processors' times.
QList<CheckLine> checkLines(const RunConditions &run, const CpuTimes &sample,
                            const QString &driveLetter);
bool isReady(const QList<CheckLine> &lines);
// One line per condition, "Load: ok (...)", and the verdict.
QString checkText(const QList<CheckLine> &lines);
QString checkJson(const QList<CheckLine> &lines);

// Reads this machine's conditions for the test drive and a short sample of the processors.
QList<CheckLine> checkMachine(AppContext &context);
// --check: prints the lines or the JSON object; 0 when ready, 2 when not.
int runCheck(const CommandLine &command, Platform &platform, ScriptedOutput &output);
// "Check &Machine...": the same lines in an information box. It holds up nothing.
void showMachineCheck(AppContext &context);
