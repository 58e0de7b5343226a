#include "testruns.h"

#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "cputest.h"
#include "disktest.h"
#include "platform/clock.h"
#include "platform/dialogservice.h"
#include "records/computerform.h"
#include "results/showresults.h"
#include "sysinfo/frmmenus.h"
#include "videotest.h"

namespace {
void runContinuousTest(TKWBench &app)
{
    DialogService &dialogs = app.platform().dialogs;
    const MsgAnswer answer =
        dialogs.messageBox(QStringLiteral("This option will continuous test your computer!\r"
                                          "Do you want to continue with the burn in test?"),
                           MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Burn In test"));
    if (answer != MsgAnswer::Ok)
        return;
    AppState &state = app.state();
    state.burnInActive = 1;
    // A click or key press in the main window, handled in the pause, ends it.
    while (state.burnInActive == 1)
        runAllTests(app);
    dialogs.processPendingEvents();
}

void describeCurrentComputer(TKWBench &app)
{
    BenchResults &results = app.results();
    if (results.computerName[CURRENT].isEmpty())
        results.computerName[CURRENT] = QStringLiteral("This computer");
    if (app.state().noteEntered != 0)
        return;
    ComputerForm &form = app.currentForm();
    FrmMenus &systemInfo = app.frmMenus();
    for (int field = 2; field <= 14; ++field)
        form.setInfo(field, systemInfo.info(field));
    form.setInfo(7, QStringLiteral("No user computer Form has been input."));
}
} // namespace

void runTestSelection(TKWBench &app, int index)
{
    if (index == 6) {
        runContinuousTest(app);
        return;
    }
    AppState &state = app.state();
    BenchResults &results = app.results();
    DialogService &dialogs = app.platform().dialogs;

    // Results loaded from a file are never mixed with new ones.
    if (state.currentFromFile) {
        app.currentForm().setInfo(7, QString());
        results.computerName[CURRENT].clear();
        results.cpu[CURRENT] = 0;
        results.video[CURRENT] = 0;
        results.disk[CURRENT] = 0;
        state.currentFromFile = 0;
    }

    results.graphScale = 0;
    dialogs.setHourglass(true);
    app.testVideo().showOnScreen();
    switch (index) {
    case 0:
        cpuTest(app);
        videoTest(app);
        diskTest(app);
        break;
    case 2:
        cpuTest(app);
        break;
    case 3:
        diskTest(app);
        break;
    case 4:
        videoTest(app);
        break;
    default:
        break;
    }
    app.testVideo().hideFromScreen();
    dialogs.setHourglass(false);
    state.resultsOnScreen = 1;
    describeCurrentComputer(app);
    showResults(app);
}

void runAllTests(TKWBench &app)
{
    DialogService &dialogs = app.platform().dialogs;
    app.results().graphScale = 0;
    dialogs.setHourglass(true);
    app.testVideo().showOnScreen();
    cpuTest(app);
    diskTest(app);
    videoTest(app);
    app.testVideo().hideFromScreen();
    dialogs.setHourglass(false);
    app.state().resultsOnScreen = 1;
    showResults(app);

    Clock &clock = app.platform().clock;
    const float pauseStart = clock.timer();
    while (secondsSince(pauseStart, clock.timer()) < 1) {
    }
    dialogs.processPendingEvents();
}
