#include "comparerun.h"

#include "app/commandline.h"
#include "app/headlessapp.h"
#include "app/scriptedrun.h"
#include "output/fileform.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostname.h"
#include "platform/platform.h"
#include "platform/ui/consoledialogservice.h"
#include "records/benchmarkfile.h"
#include "results/resultstexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace {
const char *const Names[] = {"cpu", "disk", "video", "total"};

struct Loaded
{
    QString file;
    QString computer;
};

// The file is the host's, named by its bytes, wherever it lies.
bool load(AppContext &context, ConsoleDialogService &console, const QString &hostPath,
          ResultSet set, Loaded &loaded, ScriptedOutput &output)
{
    context.windows.fileForm().setTitle(set == CURRENT ? QStringLiteral("Load")
                                                       : QStringLiteral("Loading reference"));
    context.state.loadFailed = 0;
    loadBenchmarkHostFile(context, hostPath);
    const QStringList errors = console.takeErrors();
    const QString shown = shownHostName(hostPath);
    if (!errors.isEmpty() || (set == CURRENT && context.state.loadFailed)) {
        for (const QString &error : errors)
            output.err += QStringLiteral("tkwbench: ") + shown + QStringLiteral(": ") + error +
                          QLatin1Char('\n');
        return false;
    }
    loaded.file = shown;
    loaded.computer = context.results.computerName[set];
    return true;
}

void deriveTotals(BenchResults &results)
{
    for (int set : {CURRENT, REFERENCE}) {
        results.total[set] = totalOf(results, set);
        results.validCount[set] = resultCount(results, set);
    }
}

QString cell(const BenchResults &results, int group, int set)
{
    return hasResult(results, group, set) ? scoreText(groupScore(results, group, set))
                                          : QStringLiteral("\u2013");
}

QString compareText(const BenchResults &results, const Loaded &a, const Loaded &b)
{
    const auto heading = [](const Loaded &loaded, const char *letter) {
        return loaded.computer.isEmpty() ? QString::fromLatin1(letter) : loaded.computer;
    };
    QList<QStringList> rows{
        {QStringLiteral("Test"), heading(a, "A"), heading(b, "B"), QStringLiteral("B \u00f7 A")}};
    for (int group = 0; group < 4; ++group) {
        const std::optional<double> ratio = multiple(results, group, CURRENT);
        rows.append(
            {groupName(group), cell(results, group, REFERENCE), cell(results, group, CURRENT),
             ratio ? ratioText(*ratio) + QStringLiteral("\u00d7") : QStringLiteral("\u2013")});
    }
    qsizetype widths[4] = {};
    for (const QStringList &row : rows) {
        for (int column = 0; column < 4; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    QString text =
        QStringLiteral("A  %1  (%2)\nB  %3  (%4)\n\n").arg(a.computer, a.file, b.computer, b.file);
    for (const QStringList &row : rows) {
        QStringList cells{row[0].leftJustified(widths[0])};
        for (int column = 1; column < 4; ++column)
            cells << row[column].rightJustified(widths[column]);
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}

QString compareJson(const BenchResults &results, const Loaded &a, const Loaded &b)
{
    QJsonArray files;
    for (int set : {REFERENCE, CURRENT}) {
        const Loaded &loaded = set == REFERENCE ? a : b;
        QJsonObject scores;
        for (int group = 0; group < 4; ++group)
            scores.insert(QLatin1String(Names[group]), groupScore(results, group, set));
        files.append(
            QJsonObject{{"file", loaded.file}, {"computer", loaded.computer}, {"scores", scores}});
    }
    QJsonObject ratios;
    for (int group = 0; group < 4; ++group) {
        const std::optional<double> ratio = multiple(results, group, CURRENT);
        ratios.insert(QLatin1String(Names[group]), ratio ? QJsonValue(*ratio) : QJsonValue());
    }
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
    // A is the reference and B the current set, so that B ÷ A is the multiple the window
    // shows for B loaded against A.
    Loaded a, b;
    DosFileSystem &fs = context.platform.fs;
    if (!load(context, console, fs.absoluteHostName(command.files.at(0)), REFERENCE, a, output) ||
        !load(context, console, fs.absoluteHostName(command.files.at(1)), CURRENT, b, output))
        return 1;
    BenchResults &results = context.results;
    deriveTotals(results);
    output.out += command.json ? compareJson(results, a, b) : compareText(results, a, b);
    return 0;
}
