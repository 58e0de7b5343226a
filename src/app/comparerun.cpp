#include "comparerun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/scriptedrun.h"
#include "output/fileform.h"
#include "platform/consoledialogservice.h"
#include "platform/dosfilesystem.h"
#include "platform/dospath.h"
#include "platform/platform.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
const char *const Names[] = {"cpu", "disk", "video", "total"};
const char *const Labels[] = {"CPU", "DISK", "VIDEO", "TOTAL"};

struct Loaded
{
    QString file;
    QString computer;
    double scores[4] = {0, 0, 0, 0};
};

// The reader takes a name in the benchmark directory: point that at the file's folder.
bool load(AppContext &context, ConsoleDialogService &console, const QString &hostPath,
          ResultSet set, Loaded &loaded, ScriptedOutput &output)
{
    const QFileInfo info(hostPath);
    context.state.benchmarkDir =
        withoutTrailingBackslash(context.platform.fs.toDosPath(info.absolutePath()));
    context.windows.fileForm().setTitle(set == CURRENT ? QStringLiteral("Load")
                                                       : QStringLiteral("Loading reference"));
    context.state.loadFailed = 0;
    loadBenchmarkFile(context, info.fileName());
    const QStringList errors = console.takeErrors();
    if (!errors.isEmpty() || (set == CURRENT && context.state.loadFailed)) {
        for (const QString &error : errors)
            output.err += QStringLiteral("tkwbench: ") + hostPath + QStringLiteral(": ") + error +
                          QLatin1Char('\n');
        return false;
    }
    const BenchResults &r = context.results;
    loaded.file = hostPath;
    loaded.computer = r.computerName[set];
    loaded.scores[0] = r.cpu[set];
    loaded.scores[1] = r.disk[set];
    loaded.scores[2] = r.video[set];
    loaded.scores[3] = totalOf(r, set);
    return true;
}

bool hasRatio(double a, double b)
{
    return a > NoResult && b > NoResult && std::isfinite(a / b);
}

QString number(double score)
{
    return QString::number(score, 'f', score == std::floor(score) ? 0 : 1);
}

QString compareText(const Loaded &a, const Loaded &b)
{
    QString text =
        QStringLiteral("A  %1  (%2)\nB  %3  (%4)\n").arg(a.computer, a.file, b.computer, b.file);
    for (int i = 0; i < 4; ++i) {
        text += QStringLiteral("%1  %2  %3  ")
                    .arg(QLatin1String(Labels[i]), number(a.scores[i]), number(b.scores[i]));
        text += hasRatio(a.scores[i], b.scores[i])
                    ? QString::number(a.scores[i] / b.scores[i], 'f', 1) + QStringLiteral(" \u00d7")
                    : QStringLiteral("-");
        text += QLatin1Char('\n');
    }
    return text;
}

QString compareJson(const Loaded &a, const Loaded &b)
{
    QJsonArray files;
    for (const Loaded *loaded : {&a, &b}) {
        QJsonObject scores;
        for (int i = 0; i < 4; ++i)
            scores.insert(QLatin1String(Names[i]), loaded->scores[i]);
        files.append(QJsonObject{
            {"file", loaded->file}, {"computer", loaded->computer}, {"scores", scores}});
    }
    QJsonObject ratios;
    for (int i = 0; i < 4; ++i)
        ratios.insert(QLatin1String(Names[i]),
                      hasRatio(a.scores[i], b.scores[i])
                          ? QJsonValue(std::round(a.scores[i] / b.scores[i] * 10) / 10)
                          : QJsonValue());
    const QJsonObject root{{"program", "TKW-Windows-Benchmark"},
                           {"version", "3.0"},
                           {"files", files},
                           {"ratios", ratios},
                           {"unit", "score, 486DX-33 = 300"}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
} // namespace

int runCompare(const CommandLine &command, Platform &platform, ScriptedOutput &output)
{
    ConsoleDialogService console;
    Platform scripted = withDialogs(platform, console);
    HeadlessApp headless(scripted);
    AppContext &context = headless.context();
    Loaded a, b;
    if (!load(context, console, command.files.at(0), CURRENT, a, output) ||
        !load(context, console, command.files.at(1), REFERENCE, b, output))
        return 1;
    output.out += command.json ? compareJson(a, b) : compareText(a, b);
    return 0;
}
