// Benchmark files from other machines, read as the current and as the reference set.
#include "app/tkwbench.h"
#include "offscreenapplication.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "results/showresults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cmath>
#include <cstdint>

namespace {
struct Harness
{
    Harness()
    {
        startOffscreenApplication();
        fake = new FakePlatform(QStringLiteral("CD"));
        app = new TKWBench(fake->platform());
        app->startUp();
        // Shown at its designed size, as the program shows it: the results are drawn in
        // the window's real size, not in that of a widget never shown.
        app->show();
        const QDeadlineTimer deadline(2000);
        while (!app->testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    FakePlatform *fake;
    TKWBench *app;
};

bool isFinite(const BenchResults &results, int set)
{
    return std::isfinite(results.cpu[set]) && std::isfinite(results.disk[set]) &&
           std::isfinite(results.video[set]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Harness harness;
    TKWBench &app = *harness.app;
    FakePlatform &fake = *harness.fake;
    fake.writeHostFile(QStringLiteral("C:\\TKW\\FUZZ.TKW"),
                       QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    app.results() = BenchResults{};
    for (const ResultSet set : {CURRENT, REFERENCE}) {
        app.results().computerName[set] = QStringLiteral("Before");
        app.state().loadFailed = 0;
        fake.dialogs.boxes.clear();
        app.fileForm().setWindowTitle(set == CURRENT ? QStringLiteral("Load Benchmark file")
                                                     : QStringLiteral("Load Reference computer"));

        loadBenchmarkFile(app.context(), QStringLiteral("FUZZ.TKW"));

        const BenchResults &results = app.results();
        const QString &name = results.computerName[set];
        const bool failed = !fake.dialogs.boxes.isEmpty();
        if (name.size() > 30 || (set == CURRENT && failed != (app.state().loadFailed == 1)))
            __builtin_trap();
        for (QChar c : name) {
            if (c.unicode() < 32)
                __builtin_trap(); // the name ends at the first control character
        }
        if (!failed && !isFinite(results, set))
            __builtin_trap();
        // Drawn as a fixed text: new glyphs would grow Qt's caches at every input and
        // make each run a full leak search.
        app.results().computerName[set] = QStringLiteral("Name");
    }

    // What "&Load..." does next: the screen must take whatever scores were read.
    showResults(app.context());
    const BenchResults &results = app.results();
    if (!std::isfinite(results.graphScale) || results.graphScale < 0.1)
        __builtin_trap();
    // Every input leaves the screen as it found it, so what one input allocates it frees
    // again: libFuzzer searches for leaks after every input that ends with more
    // allocations than it freed, and that search, not the reading, would set the pace.
    app.results() = BenchResults{};
    app.state().computerNotes.clear();
    for (const ResultSet set : {CURRENT, REFERENCE}) {
        for (int field = FirstInfoField; field <= LastInfoField; ++field)
            app.context().windows.infoForm(set).setInfo(field, QString());
    }
    fake.dialogs.boxes.clear();
    showResults(app.context());
    return 0;
}
