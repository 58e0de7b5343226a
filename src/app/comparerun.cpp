#include "comparerun.h"

#include "app/commandline.h"
#include "app/scriptedrun.h"
#include "app/tkwbench.h"
#include "output/fileform.h"
#include "platform/consoledialogservice.h"
#include "platform/dosfilesystem.h"
#include "platform/platform.h"
#include "records/benchmarkfile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
const char *const Names[] = {"cpu", "disk", "video", "total"};
const char *const Labels[] = {"CPU", "DISK", "VIDEO", "TOTAL"};
const double NoResult = 2;

struct Loaded
{
    QString file;
    QString computer;
    double scores[4] = {0, 0, 0, 0};
};

// The reader takes a name in the benchmark directory: point that at the file's folder.
bool load(TKWBench &app, ConsoleDialogService &console, const QString &hostPath, ResultSet set,
          Loaded &loaded, ScriptedOutput &output)
{
    const QFileInfo info(hostPath);
    QString dir = app.platform().fs.toDosPath(info.absolutePath());
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    app.state().benchmarkDir = dir;
    app.fileForm().setWindowTitle(set == CURRENT ? QStringLiteral("Load")
                                                 : QStringLiteral("Loading reference"));
    app.state().loadFailed = 0;
    loadBenchmarkFile(app, info.fileName());
    const QStringList errors = console.takeErrors();
    if (!errors.isEmpty() || (set == CURRENT && app.state().loadFailed)) {
        for (const QString &error : errors)
            output.err += QStringLiteral("tkwbench: ") + hostPath + QStringLiteral(": ") + error +
                          QLatin1Char('\n');
        return false;
    }
    const BenchResults &r = app.results();
    loaded.file = hostPath;
    loaded.computer = r.computerName[set];
    loaded.scores[0] = r.cpu[set];
    loaded.scores[1] = r.disk[set];
    loaded.scores[2] = r.video[set];
    loaded.scores[3] = std::floor((r.cpu[set] + r.disk[set] + r.video[set]) / 3);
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
    QString text = QStringLiteral("A  %1  (%2)\nB  %3  (%4)\n")
                       .arg(a.computer, a.file, b.computer, b.file);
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
    Platform scripted{console,        platform.clock,     platform.random,
                      platform.fs,    platform.clipboard, platform.printer,
                      platform.sound, platform.system,    platform.programDir,
                      QString()};
    TKWBench app(scripted);
    Loaded a, b;
    if (!load(app, console, command.files.at(0), CURRENT, a, output) ||
        !load(app, console, command.files.at(1), REFERENCE, b, output))
        return 1;
    output.out += command.json ? compareJson(a, b) : compareText(a, b);
    return 0;
}
