// Setup files of any shape, read at start-up, then what the start-up does with them.
#include "app/tkwbench.h"
#include "offscreenapplication.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "records/setupfile.h"
#include "results/showresults.h"

#include <cstdint>

namespace {
struct Harness
{
    Harness()
    {
        startOffscreenApplication();
        fake = new FakePlatform(QStringLiteral("CD"));
        // Written before the start-up, so that a setup file naming REF486.TKW has a real file to
        // load.
        fake->writeHostFile(QStringLiteral("C:\\TKW\\REF486.TKW"),
                            "TKW Benchmark 3.0\r\n 300  300  300 \r\n");
        app = new TKWBench(fake->platform());
        app->startUp();
    }
    FakePlatform *fake;
    TKWBench *app;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Built at the first input and kept for all later ones, which is why the state has to be reset
    // below.
    static Harness harness;
    TKWBench &app = *harness.app;
    FakePlatform &fake = *harness.fake;
    fake.writeHostFile(QStringLiteral("C:\\TKW\\TKWBENCH.INI"),
                       QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    AppState &state = app.state();
    // Without this, a field the setup file leaves unset would still hold the previous input's
    // value.
    state.referenceFile.clear();
    state.testDrive.clear();
    state.screenColour = 0;
    state.graphType = 0;
    // The beep counter runs on across inputs, so only a change from this value counts.
    const int beeps = fake.dialogs.beeps;

    const bool complete = readSetup(app.context());
    if (complete == (fake.dialogs.beeps != beeps))
        __builtin_trap(); // one beep exactly when the read failed
    // A failed read must leave the screen colour at palette entry 7.
    if (!complete && state.screenColour != palette16(7))
        __builtin_trap();
    if (complete && !state.referenceFile.isEmpty()) {
        // The name comes from the file: it may name anything, anywhere.
        app.fileForm().setWindowTitle(QStringLiteral("Loading reference"));
        loadBenchmarkFile(app.context(), state.referenceFile);
    }
    // A negative colour or a graph type of 0 is replaced by a default before the results are
    // drawn.
    if (state.screenColour < 0)
        state.screenColour = palette16(7);
    if (state.graphType == 0)
        state.graphType = 2;
    showResults(app.context());
    // Emptied so that the recorded boxes do not pile up from input to input.
    fake.dialogs.boxes.clear();
    return 0;
}
