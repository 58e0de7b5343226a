/*
 * Runs the commands of the benchmark menu, and some tests called directly, and checks what they
 * leave on the windows, in the results and with the fake services. A command goes through choose,
 * which returns when the run is over, so what happens meanwhile is seen through two hooks: one at
 * the clock reads, one at the processing of events. A continuous run ends by a key or click sent
 * from the second hook, which has to be in place before the command is chosen. The last test uses
 * the real clock and asks for plausible results instead of exact ones.
 */
#include "benchtests.h"
#include "common/testclasses.h"

#include "bench/cputest.h"
#include "bench/disktest.h"
#include "bench/test_video.h"
#include "bench/testruns.h"
#include "bench/videotest.h"
#include "core/dostextfile.h"
#include "platform/time/clockedloop.h"
#include "platform/ui/drawingsurface.h"
#include "records/computerform.h"
#include "sysinfo/frmmenus.h"

#include <QAction>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace {
// The test window's activities at the clock reads of a run, without repeats; a test
// that runs without the hourglass says so.
QStringList activitiesDuring(Bench &b, const std::function<void()> &run)
{
    // The hook holds references to seen and nothing here takes it off, so a caller runs nothing
    // more on this Bench's clock afterwards.
    QStringList seen;
    b.onClockRead([&] {
        QString now = testWindowActivity(b.app);
        // The hidden window of a pause is exempt; a test without the hourglass gets a name of its
        // own, which no expected list contains.
        if (!now.isEmpty() && now != "hidden" && !b.fake.dialogs.hourglass)
            now += " without hourglass";
        // Drops repeats that follow each other and no others: cpu, cpu, disk, cpu gives cpu, disk,
        // cpu.
        if (!now.isEmpty() && (seen.isEmpty() || seen.last() != now))
            seen << now;
    });
    run();
    return seen;
}

// The current set's TOTAL bar of the vertical graph, with its score above it.
bool totalBarDrawn(FakeApp &app)
{
    // Looks for the label and one pixel together: the same number may be printed elsewhere, and a
    // blue point by itself does not say which score was drawn.
    const QString label = numericPrintForm(app.results().total[CURRENT]);
    const auto &texts = app.surface().printedTexts();
    const bool labelled = std::any_of(texts.begin(), texts.end(),
                                      [&](const auto &printed) { return printed.text == label; });
    return labelled && app.surface().pointColour(105, 21) == rgbColour(0, 0, 255);
}

void pressKeyIn(FakeApp &app)
{
    QTest::keyClick(&app.surface(), Qt::Key_Q);
}
} // namespace

// Test runs from the menu: their orders, the current computer after a run, burn-in,
// midnight, and a run on the real clock.
class TestTestRuns : public QObject
{
    Q_OBJECT

private slots:
    void testOrders_data();
    void testOrders();
    void launcherEntryFollowsTheCommand_data();
    void launcherEntryFollowsTheCommand();
    void currentComputerAfterARun_data();
    void currentComputerAfterARun();
    void continuousStopsOnKeyDuringPause_data();
    void continuousStopsOnKeyDuringPause();
    void cancelledBurnInChangesNothing();
    void phaseAcrossMidnightEnds_data();
    void phaseAcrossMidnightEnds();
    void allOnTheRealClock();
};

void TestTestRuns::testOrders_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("activities");
    QTest::addColumn<QString>("name");

    QTest::newRow("&All") << 0 << QStringList({"cpu", "video", "disk"}) << "This computer";
    QTest::newRow("Only &CPU") << 2 << QStringList({"cpu"}) << "This computer";
    QTest::newRow("disk item") << 3 << QStringList({"disk"}) << "This computer";
    QTest::newRow("Only &Video") << 4 << QStringList({"video"}) << "This computer";
    // One cycle, stopped by a key press in its pause; it does not name the computer.
    QTest::newRow("Con&tinuous...") << 6 << QStringList({"cpu", "disk", "video", "hidden"}) << "";
}

void TestTestRuns::testOrders()
{
    QFETCH(int, index);
    QFETCH(QStringList, activities);
    QFETCH(QString, name);

    Bench b;
    b.fake.dialogs.onProcessEvents = [&b] { pressKeyIn(b.app); };
    const QStringList seen =
        activitiesDuring(b, [&] { b.app.choose(QString("MNU_Benchselectie(%1)").arg(index)); });

    QCOMPARE(seen, activities);
    QVERIFY(!b.app.testVideo().isVisible());
    QVERIFY(!b.fake.dialogs.hourglass);
    QCOMPARE(b.app.state().resultsOnScreen, 1);
    QCOMPARE(b.app.results().computerName[CURRENT], name);
    const BenchResults &results = b.app.results();
    // Checked both ways: a test that ran leaves more than 2, and one that did not run leaves no
    // such score. "Only &CPU" expects true, false, false.
    QCOMPARE(results.cpu[CURRENT] > 2, activities.contains("cpu"));
    QCOMPARE(results.disk[CURRENT] > 2, activities.contains("disk"));
    QCOMPARE(results.video[CURRENT] > 2, activities.contains("video"));
}

void TestTestRuns::launcherEntryFollowsTheCommand_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("tests");
    QTest::addColumn<QList<double>>("done");

    // By the tests' usual times: CPU 4 s, video 6 s, disk 8 s.
    QTest::newRow("&All") << 0 << QStringList({"CPU 1/1", "VIDEO 1/1", "DISK 1/1"})
                          << QList<double>({0, 4.0 / 18, 10.0 / 18});
    QTest::newRow("Only &CPU") << 2 << QStringList({"CPU 1/1"}) << QList<double>({0});
    // The order differs from that of All, and so do the shares: after CPU and disk 4 + 8 = 12 of
    // the 18 s are done, where All has 4 + 6 = 10 after CPU and video.
    QTest::newRow("Con&tinuous...") << 6 << QStringList({"CPU 1/1", "DISK 1/1", "VIDEO 1/1"})
                                    << QList<double>({0, 4.0 / 18, 12.0 / 18});
}

// Before each test the launcher entry hears how far the command is, and nothing of it
// stays once the results are drawn.
void TestTestRuns::launcherEntryFollowsTheCommand()
{
    QFETCH(int, index);
    QFETCH(QStringList, tests);
    QFETCH(QList<double>, done);

    Bench b;
    bool clearedBeforeResults = false;
    // Each call overwrites the flag, so it tells how things stood at the last processing of
    // events. It is checked for the continuous run alone.
    b.fake.dialogs.onProcessEvents = [&] {
        clearedBeforeResults = !b.fake.progress.onShow;
        pressKeyIn(b.app);
    };
    b.app.choose(QString("MNU_Benchselectie(%1)").arg(index));

    QStringList told;
    QList<double> parts;
    for (const FakeProgress::Shown &shown : b.fake.progress.shown) {
        told << shown.line.section(QString::fromUtf8(" \u00b7 "), 0, 0);
        parts << shown.done;
    }
    QCOMPARE(told, tests);
    QCOMPARE(parts.size(), done.size());
    // QCOMPARE leaves the function on failure, so the sizes are equal here and at(i) stays in
    // range.
    for (qsizetype i = 0; i < done.size(); ++i)
        QVERIFY(qAbs(parts.at(i) - done.at(i)) < 1e-9);
    QVERIFY(!b.fake.progress.onShow);
    if (index == 6)
        QVERIFY(clearedBeforeResults);
}

void TestTestRuns::currentComputerAfterARun_data()
{
    // fromFile decides whether the other scores and the name survive, noteEntered whether the note
    // gives way to the standard text. The four rows are the four combinations.
    QTest::addColumn<int>("fromFile");
    QTest::addColumn<int>("noteEntered");
    QTest::addColumn<bool>("othersKept");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");

    const QString noForm = "No user computer Form has been input.";
    QTest::newRow("set loaded from a file is cleared") << 1 << 1 << false << "This computer"
                                                       << "";
    QTest::newRow("loaded set without a note") << 1 << 0 << false << "This computer" << noForm;
    QTest::newRow("measured set keeps name and note") << 0 << 1 << true << "Office PC"
                                                      << "On the desk";
    QTest::newRow("measured set without a note") << 0 << 0 << true << "Office PC" << noForm;
}

void TestTestRuns::currentComputerAfterARun()
{
    QFETCH(int, fromFile);
    QFETCH(int, noteEntered);
    QFETCH(bool, othersKept);
    QFETCH(QString, name);
    QFETCH(QString, note);

    Bench b;
    BenchResults &results = b.app.results();
    // The run below is the CPU test alone, so a change in the disk or video score comes from
    // clearing the set and not from a measurement; 111.5 has to make way for a new CPU score.
    results.cpu[CURRENT] = 111.5;
    results.disk[CURRENT] = 222;
    results.video[CURRENT] = 333.5;
    results.computerName[CURRENT] = "Office PC";
    b.app.currentForm().setInfo(7, "On the desk");
    b.app.state().currentFromFile = fromFile;
    b.app.state().noteEntered = noteEntered;

    b.app.choose("MNU_Benchselectie(2)");

    QVERIFY(results.cpu[CURRENT] > 2 && results.cpu[CURRENT] != 111.5);
    if (othersKept) {
        QCOMPARE(results.disk[CURRENT], 222.0);
        QCOMPARE(results.video[CURRENT], 333.5);
    } else {
        // Cleared to 0, which the results show as no result.
        QVERIFY(results.disk[CURRENT] <= 2 && results.video[CURRENT] <= 2);
    }
    QCOMPARE(results.computerName[CURRENT], name);
    QCOMPARE(b.app.currentForm().info(7), note);
    if (noteEntered == 0) {
        // The form is filled from the menus form here, and without this check two empty texts
        // would compare as equal. Field 7 is left out of the list, as it holds the note.
        QVERIFY(!b.app.frmMenus().info(5).isEmpty());
        for (int field : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
            QCOMPARE(b.app.currentForm().info(field), b.app.frmMenus().info(field));
    }
    QCOMPARE(b.app.state().currentFromFile, 0);
}

void TestTestRuns::continuousStopsOnKeyDuringPause_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("main window") << "main window";
    // Where the compositor gave the test window the keyboard, the key waited for the pause.
    QTest::newRow("test window") << "test window";
    // A click on the test window, above its drawing, is the main window's click too.
    QTest::newRow("click in the test window") << "click in the test window";
}

void TestTestRuns::continuousStopsOnKeyDuringPause()
{
    QFETCH(QString, where);
    Bench b;
    b.app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.app));
    // A key press handled in the pause of the second cycle.
    b.fake.dialogs.onProcessEvents = [&b, where] {
        // Where the input was lost the test ends all the same, and the count below fails.
        if (b.fake.dialogs.processEventsCount > 5)
            b.app.state().burnInActive = 0;
        // The first pause passes without input, so the run has to go round again; the input comes
        // in the second.
        if (b.fake.dialogs.processEventsCount != 2)
            return;
        // The rows for the test window send their input to its native window, so it takes the way
        // of Qt's window events instead of going straight to a widget.
        if (where == "main window")
            pressKeyIn(b.app);
        else if (where == "test window")
            QTest::keyClick(b.app.testVideo().windowHandle(), Qt::Key_Q);
        else
            QTest::mouseClick(b.app.testVideo().windowHandle(), Qt::LeftButton, {},
                              b.app.testVideo().rect().center());
    };

    b.app.choose("MNU_Benchselectie(6)");

    QCOMPARE(b.app.state().burnInActive, 0.0);
    // Two pauses, then the one processing that ends the command.
    QCOMPARE(b.fake.dialogs.processEventsCount, 3);
    QVERIFY(!b.app.testVideo().isVisible());
    QCOMPARE(b.app.state().resultsOnScreen, 1);
    const BenchResults &results = b.app.results();
    QVERIFY(results.cpu[CURRENT] > 2 && results.disk[CURRENT] > 2 && results.video[CURRENT] > 2);
    QVERIFY(totalBarDrawn(b.app));
}

void TestTestRuns::cancelledBurnInChangesNothing()
{
    Bench b;
    // A value to recognise: the answer to the question comes before the command may touch the
    // graph, so 5 has to be there still.
    b.app.results().graphScale = 5;
    b.fake.dialogs.answers.enqueue(MsgAnswer::Cancel);

    b.app.choose("MNU_Benchselectie(6)");

    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    const FakeDialogService::Box &box = b.fake.dialogs.boxes.first();
    QCOMPARE(box.text, QString("This option will continuous test your computer!\r"
                               "Do you want to continue with the burn in test?"));
    QCOMPARE(box.title, QString("Burn In test"));
    QCOMPARE(box.buttons, MsgButtons::OkCancel);
    QCOMPARE(b.app.state().burnInActive, 0.0);
    QCOMPARE(b.fake.clock.reads(), 0LL);
    QCOMPARE(b.fake.dialogs.hourglassOnCount, 0);
    QCOMPARE(b.fake.dialogs.processEventsCount, 0);
    QCOMPARE(b.app.results().graphScale, 5.0);
    QCOMPARE(b.app.results().cpu[CURRENT], 0.0);
    QCOMPARE(b.app.state().resultsOnScreen, 0);
    QVERIFY(!b.app.findChild<Test_Video *>() || !b.app.testVideo().isVisible());
}

void TestTestRuns::phaseAcrossMidnightEnds_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<double>("start");

    // Half a second before midnight, which is 86400 s, so the phase begins on one day and ends on
    // the next. The last row reaches its pause at 86380.7 + 19 = 86399.7.
    QTest::newRow("cpu") << "cpu" << 86399.5;
    QTest::newRow("disk") << "disk" << 86399.5;
    QTest::newRow("video") << "video" << 86399.5;
    // The cycle's tests take 19 s, so its pause starts just before midnight.
    QTest::newRow("continuous pause") << "continuous" << 86380.7;
}

void TestTestRuns::phaseAcrossMidnightEnds()
{
    QFETCH(QString, run);
    QFETCH(double, start);

    Bench b;
    b.fake.clock.setTime(start);
    // A phase waiting for a time after midnight would never end: stop it after 1000 s.
    b.fake.clock.setStepFunction([](long long read) {
        // 100000 reads of 0.01 s make the 1000 s. The exception is what gets out of an endless
        // loop, and the catch below turns it into a failed test.
        if (read > 100000)
            throw std::runtime_error("the phase did not end");
        return 0.01;
    });
    b.fake.dialogs.onProcessEvents = [&b] { pressKeyIn(b.app); };
    // Three of the four rows call a test directly, without the menu command, so the window is
    // shown for them here.
    b.app.testVideo().show();
    try {
        if (run == "cpu")
            cpuTest(b.app.context());
        else if (run == "disk")
            diskTest(b.app.context());
        else if (run == "video")
            videoTest(b.app.context());
        else
            b.app.choose("MNU_Benchselectie(6)");
    } catch (const std::runtime_error &error) {
        QFAIL(error.what());
    }
    // The clock starts again from 0 at midnight; a value near 86399 would mean that the run ended
    // without crossing it.
    QVERIFY(b.fake.clock.now() < 60);
}

void TestTestRuns::allOnTheRealClock()
{
    FakePlatform fake;
    SystemClock clock;
    FastRandom random;
    const Platform &base = fake.platform();
    // Takes the fake's services except for the clock and the random numbers, so message boxes and
    // files can still be checked on fake. These locals stand before app and so outlive it.
    Platform platform =
        makePlatform(base.dialogs, clock, random, base.fs, base.clipboard, base.printer, base.sound,
                     base.system, base.progress, base.programDir, QString());
    FakeApp app(platform);
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));

    app.choose("MNU_Benchselectie(0)");

    const BenchResults &results = app.results();
    // The scores depend on the machine, so they are logged and merely have to exceed 2.
    qInfo("CPU %.0f, disk %.0f, video %.0f", results.cpu[CURRENT], results.disk[CURRENT],
          results.video[CURRENT]);
    QVERIFY(results.cpu[CURRENT] > 2);
    QVERIFY(results.disk[CURRENT] > 2);
    QVERIFY(results.video[CURRENT] > 2);
    QVERIFY(totalBarDrawn(app));
    QVERIFY(fake.dialogs.boxes.isEmpty());
    QStringList scratch;
    fake.fs.listFiles("C:\\TKW", "TKW&#*", scratch);
    QCOMPARE(scratch, QStringList());
}

TKW_TEST_CLASS(TestTestRuns)

#include "runtests.moc"
