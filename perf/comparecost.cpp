/*
 * Times the comparison of eight machines in two ways: through runCompare, as a scripted command,
 * and through repaints of the graph in a CompareComputers window. runOutput makes the JSON of one
 * machine's runs; measureCompare writes it, and a benchmark file of bare scores, into a
 * FakePlatform from which both command lines and the window then load. The files must therefore
 * stand before either part begins. What comes back is a list of measures, the program's own time
 * beside that of a baseline.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/scriptedrun.h"
#include "compare/comparecomputers.h"
#include "core/appstate.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

namespace {
// The JSON of a scripted run of all three tests, 15 runs each.
QByteArray runOutput(int machine)
{
    // Seeded by the machine number, so a repeated measurement works on the same runs.
    QRandomGenerator random(quint32(machine + 1));
    QJsonObject scores;
    const double base[3] = {2.0e6 * (machine + 1), 2.5e5 * (machine + 1), 3.0e4 * (machine + 1)};
    for (int test = 0; test < 3; ++test) {
        QJsonArray runs;
        // The factors lie from 0.97 up to 1.03: machine 0 has a cpu base of 2,000,000, so its cpu
        // runs fall between 1,940,000 and 2,060,000.
        for (int run = 0; run < 15; ++run)
            runs.append(qint64(base[test] * (0.97 + 0.06 * random.generateDouble())));
        scores.insert(QLatin1String(test == 0   ? "cpu"
                                    : test == 1 ? "disk"
                                                : "video"),
                      QJsonObject{{"score", runs.at(7)}, {"runs", runs}});
    }
    return QJsonDocument(QJsonObject{{"program", "TKW-Windows-Benchmark"},
                                     {"host", QStringLiteral("lab%1").arg(machine)},
                                     {"scores", scores}})
        .toJson();
}
} // namespace

std::vector<Measure> measureCompare()
{
    FakePlatform fake;
    QStringList runs{QStringLiteral("--compare")};
    QStringList files{QStringLiteral("--compare")};
    for (int machine = 0; machine < 8; ++machine) {
        const QString run = QStringLiteral("C:\\LAB%1.JSO").arg(machine);
        const QString file = QStringLiteral("C:\\LAB%1.TKW").arg(machine);
        fake.writeHostFile(run, runOutput(machine));
        QByteArray benchmark = "TKW Benchmark 3.0\r\n 300  300  300 \r\n";
        for (int line = 3; line <= 15; ++line)
            benchmark += "info\r\n";
        fake.writeHostFile(file, benchmark + "C:\r\nLab PC\r\n");
        runs << fake.hostPath(run);
        files << fake.hostPath(file);
    }
    const CommandLine withRuns = parseCommandLine(runs);
    const CommandLine scoresOnly = parseCommandLine(files);
    const auto compare = [&](const CommandLine &command) {
        return 1000 * secondsOf([&] {
                   ScriptedOutput output;
                   runCompare(command, fake.platform(), output);
               });
    };
    const Rates times = alternatingMedians(
        11, [&] { return compare(withRuns); }, [&] { return compare(scoresOnly); });
    std::vector<Measure> measures;
    measures.push_back({QStringLiteral("--compare of eight sets of 15 runs, intervals, ms "
                                       "(baseline: eight benchmark files)"),
                        times.ours, times.bare, QStringLiteral("ms"), 200, false, 0, false, true});

    AppState state;
    FileForm fileForm(fake.fs, fake.dialogs, state, nullptr);
    CompareComputers window(fake.platform(), state, fileForm, nullptr);
    ComparisonSources sources(fake.platform());
    // Entry 0 is the --compare switch itself; the eight file names are entries 1 to 8.
    for (qsizetype set = 1; set < runs.size(); ++set) {
        ComparisonSet loaded;
        sources.loadNamed(runs[set], loaded);
        window.addSet(loaded);
    }
    window.resize(1920, 1080);
    window.show();
    const QDeadlineTimer deadline(2000);
    // A hidden widget ignores repaint, so timing before the window is mapped would measure
    // nothing. The wait gives up after two seconds rather than hang.
    while (!window.testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("Pic_Compare"));
    // Made only now, when the shown window has its layout, so the baseline fills an area of the
    // graph's final size.
    QImage bare(view->size(), QImage::Format_RGB32);
    const Rates redraw = alternatingMedians(
        31, [&] { return 1000 * secondsOf([&] { view->repaint(); }); },
        [&] {
            // A bare fill of the graph's area: what any repaint of it costs.
            return 1000 * secondsOf([&] {
                       // The painter ends inside the clock, so its set-up and finish count as part
                       // of the baseline.
                       QPainter painter(&bare);
                       painter.fillRect(bare.rect(), Qt::white);
                   });
        });
    measures.push_back({QStringLiteral("Compare window graph redraw, eight sets, window 1920 x "
                                       "1080, ms (baseline: a bare fill of its area)"),
                        redraw.ours, redraw.bare, QStringLiteral("ms"), 16, false, 0, false, true});
    return measures;
}
