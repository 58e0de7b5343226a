/*
 * Checks the help window, its message boxes and the help items of the main menu against the texts
 * in helpMessages. A test of the window builds its own Bench, opens the help with openHelp(),
 * picks a topic or menu item through choose(), and reads what reached the fake dialog service in
 * bench.fake.dialogs. Topics are labels inside the help window, so it has to be open before one is
 * clicked. Tests that look at the boxes clear the list after opening the window. The table feeds
 * both the data rows and expectedText(), so changing a character in it changes what the tests
 * demand.
 */
#include "common/testrun.h"
#include "help/help_frame.h"
#include "platform/testing/fakeplatform.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// One expected message box. The fields point at string literals, which live as long as the
// program, so nothing has to be freed. Lines in text end with a lone '\r' and the last line has
// none. Spelling, doubled words and trailing blanks belong to the expected value, because the text
// is compared character by character.
struct HelpMessage
{
    // Bench::choose() hands a name starting with MNU_ to the menu; another name must be the object
    // name of a QLabel in the help window. The name also tags the data row, so it should stay
    // unique.
    const char *source; // a topic of the help window or an item of the main menu
    const char *title;
    const char *text;
};

// clang-format off
const HelpMessage helpMessages[] = {
    {"Help_Topic1", "Help File",
         "LOAD... = Load a benchmark from disk.\r"
         "\r"
         "LOAD REFERENCE... = To load a reference benchmark to compare it with the current benchmark.\r"
         "\r"
         "SAVE... = After you have made a benchmark you will be able to save the benchmark on disk.\r"
         "\r"
         "SAVE AS BMP... = Save the benchmark as viewed on screen as a Bitmap(BMP).\r"
         "\r"
         "COPY TO CLIPBOARD = The screen will be copied to the Windows Clipboard(to use in other programs).\r"
         "\r"
         "PRINT BENCHMARK = Print the benchmark graphical on paper.\r"
         "\r"
         "EXIT = Quit TKW-Benchmark."},
    {"Help_Topic2", "Help Benchmark",
         "ALL = This will test CPU, VIDEO an DISK to make a complete benchmark.\r"
         "\r"
         "CPU = Test the speed of the motherbord, like: calculations, instruktions, memory write...\r"
         "\r"
         "DISK = Test the speed of the any diskdrive! Also CD-ROM!!!\r"
         "\r"
         "VIDEO = Test the speed of your video card (VGA,SVGA...).\r"
         "\r"
         "CONTINUOUS = This is a Burn In test. It uses all the tests discribed above with no stopping."},
    {"Help_Topic3", "Help Info",
         "SYSTEM INFO = Gives you technical information about your computer.\r"
         "\r"
         "CURRENT COMPUTER FORM = Shows you the information of a computer that you tested with TKW-Benchmark (or a loaded one from disk).\r"
         "\r"
         "REFERENCE COMPUTER FORM = Shows you the information about the reference computer.\r"
         "\r"
         "ADD NOTE TO COMPUTER FORM = This allows you to add extra information to the current computer form. At least a name for the tested computer must be input.\r"
         "This information will be saved on disk together with the benchmark results. Ones it is saved it can not be changed."},
    {"Help_Topic4", "Help Options",
         "OTHER TESTDRIVE = Select the drive from wich you want a bencmark made. This can be ANY drive! Like: diskdrives, harddisk, ramdrives and also CDROM-drive!\r"
         "\r"
         "SCREENCOLOR = Change the background color of the screen.\r"
         "\r"
         "VERTICAL GRAPH = Shows the benchmark graph vertical (default).\r"
         "\r"
         "HORIZONTAL BLOKGRAFIEK = Shows the benchmark graph as a horizontal graph.\r"
         "\r"
         "SAVE SETUP = Save all current changes you have made, like: type of graph, screen color, reference computer...\r"
         "\r"
         "SHOW CURRENT SETUP = Shows you the current setup of the program."},
    {"Help_Topic6", "Help Keyboard",
         "Keyboard active keys:\r"
         "\r"
         "ALT PRNTSCREEN = To copy the screen to the Windows ClipBoard.\r"
         "F1 = A call for help...\r"
         "F5 = Shows you the form of the current computer.\r"
         "F6 = Shows you the form of the reference computer.\r"
         "\r"
         "CTRL A = Run all benchmarks (global test).\r"
         "CTRL C = Run only the CPU-test.\r"
         "CTRL D = Run only the DISK-test.\r"
         "CTRL V = Run only the VIDEO-test.\r"
         "\r"
         "CTRL O = Change the drive to test."},
    {"MNU_Help_Keyboard(2)", "Help Keyboard",
         "Keyboard active keys:\r"
         "\r"
         "ALT PRNTSCREEN = To copy the screen to the Windows ClipBoard.\r"
         "F1 = A call for help...\r"
         "F5 = Shows you the form of the current computer.\r"
         "F6 = Shows you the form of the reference computer.\r"
         "\r"
         "CTRL A = Run all benchmarks (global test).\r"
         "CTRL C = Run only the CPU-test.\r"
         "CTRL D = Run only the DISK-test.\r"
         "CTRL V = Run only the VIDEO-test.\r"
         "\r"
         "CTRL O = Change the drive to test."},
    {"MNU_Help_Inter", "Help What is a Benchmark?",
         "A benchmark is a indication of speed. It shows you how fast your computer is by testing different parts of your hardware:\r"
         "CPU = This will test the speed of your processor, coprocessor and memory-access.\r"
         "DISK = Tests the speed of wich Windows can read/write 0.512kb-, 2kb and 20kb block's to the selected drive. Diskcaches or fragmented harddisks will influence the performance.\r"
         "VIDEO = Tests the speed of your graphical card. This will give you a idea of how good your video-hardware and the Window video-drivers are!\r"
         "\r"
         "TKW Benchmark 3.0 will test these in the Windows environment. High benchmark numbers means a fast computer.\r"
         "The benchmark of a standard 486DX 33mhz will give a rating of 300 on all tests (cpu,video,disk).\r"
         "Note: TKW-Benchmark 3.0 is not compatible with it's previous versions.\r"
         "DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."},
    {"Label2", "What is TKW-Benchmark?",
         "TKW-Benchmark 3.0 will give you the power to test your computer in the Windows environment. High benchmark numbers means a fast computer. Example: A benchmark of 100 is better 50.\r"
         "CPU = This will test the speed of the following hardware: the processor, coprocessor and memory. (memory manipulations, loops, sorting and calculations of integers and numbers with double precision).\r"
         "DISK = Tests the speed of wich Windows can read/write 0.512kb-, 2kb and 20kb block's to the selected drive. You can see the effect claerly of a diskcache like Smartdrive or if your harddisk is fragmented or not.\r"
         "VIDEO = Gives you the speed of your graphical card. It uses a large mix of graphical instructions. This will give you a overall performance of how good your video-hardware is and how good the Window video-drivers are!\r"
         "\r"
         "The program will give you a general(total) benchmark if cpu+disk+video are tested.\r"
         "Note: DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."},
    {"Label3", "Speed",
         "You must know that when testing a computer for speed under Windows there are many factors that influence the performance:\r"
         "- the Windows version (Windows 3.1 is much faster then Windows 3.0)\r"
         "- diskcaches like Smartdrive will boost the disk performance.\r"
         "- fragmentation of your harddisk.\r"
         "- the quality of the video-drivers and max. colors.\r"
         "- accelerators in the video-hardware.\r"
         "- Windows 32-bit diskaccess on/off.\r"
         "- applications running in the background\r"
         "- the total memory size \r"
         "- a co-processor will improve the CPU-benchmark.\r"
         "\r"
         "A standard 486DX 33Mhz with Smartdrive cache, 100Mb NEC harddisk, TSENG4000 video, Windows 3.1 will have a benchmark of +- 300 on all benchmark tests.\r"
         "Note: DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."},
    {"Label4", "Testing CD-Rom or read-only device",
         "TKW-Benchmark 3.0 will scan automatic\r"
         "your drives for read-only devices,\r"
         "like: CD-ROM or Network drives.\r"
         "The program will test any CD-rom. It \r"
         "will scan the files and directories on\r"
         "the CD-rom. It calculates how much time\r"
         "was needed to scan the CD-rom. Then\r"
         "the sum of all files and directories\r"
         "is divided by the time. This gives a good\r"
         "and realistic look of how fast the CD-Rom\r"
         "works onder Windows. \r"
         "The benchmarks does'nt vary much due to \r"
         "this formula. Even when different disks\r"
         "are used. But if you want accurate results\r"
         "it is recommended to use the same disk\r"
         "\r"
         "(Any read-only device can be tested)"},
    {"Label7", "Help Test",
         "SOUNDS:\r"
         "If you have a soundcard installedyou will be able to test your soundcard. When you click on the 'loudspeaker' you will here a beep from the pc-speaker.\r"
         "\r"
         "MONITOR: \r"
         "It will show such anomalies as geometric distortion,pincushion, misconvergence, and color smearing. Such testing Is extremely valuable in evaluatingmonitor performance (you will beamazed at how manyhigh-priced high-rez monitors are misconverged!).\r"
         "\r"
         "COLOR:\r"
         "Every time you click the screen (or press a button)the four main colors tests will be run."},
    {"Label8", "Help View Configuration",
         "You can view the configurationfiles\r"
         "of your computer computer with a simple\r"
         "click on one of the following files:\r"
         "autoexec.bat, config.sys, System.ini\r"
         "and win.ini. You can even edit and save\r"
         "one of these files."},
};
// clang-format on

QString expectedText(const char *title)
{
    // Stops at the first match in table order. "Help Keyboard" is the title of two entries, so it
    // gives the text of Help_Topic6. The text of MNU_Help_Keyboard(2) must stay identical to it,
    // or keyboardMessageIsTheSameEveryTime() fails.
    for (const HelpMessage &message : helpMessages) {
        // Compares characters; == would compare two pointers, which may differ for equal literals.
        if (qstrcmp(message.title, title) == 0)
            return QString::fromUtf8(message.text);
    }
    // An unknown title gives a null string, in which no wording is found, so a mistyped title
    // fails the contains() checks.
    return QString();
}

// Adds the steps of the help tests to TestRun, whose app and fake it uses. The constructor calls
// start(), so a test can go straight on to openHelp().
struct Bench : TestRun<>
{
    Bench() { start(); }
    Help_Frame *helpFrame()
    {
        // A frame that was closed but not yet deleted is still found as a child of app, so
        // visibility is checked too. nullptr therefore means that no help window is on screen,
        // whether it is hidden or gone.
        auto *frame = app.findChild<Help_Frame *>("Help_Frame");
        return frame && frame->isVisible() ? frame : nullptr;
    }
    // A click on a help window topic, or a main menu item.
    void choose(const QString &source)
    {
        // The prefix decides the way: MNU_Help_Inter goes to the menu, while Label2 is looked up
        // as a label and clicked. The label way uses helpFrame() without a check, so it needs
        // openHelp() first and a window that is still visible.
        if (source.startsWith("MNU_"))
            app.choose(source);
        else
            QTest::mouseClick(helpFrame()->findChild<QLabel *>(source), Qt::LeftButton);
    }
    void openHelp() { app.choose("MNU_Help_Index"); }
};
} // namespace

// QTest calls the private slots in the order declared and runs a test once for each row made by
// the slot of the same name plus _data. The class has no data members, so nothing carries over
// from one test to the next.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void everyMessageHasItsExactText_data();
    void everyMessageHasItsExactText();
    void piecesRunTogetherAndTrailingBlanksStay();
    void keyboardMessageIsTheSameEveryTime();
    void indexOpensOneHelpWindowUnderTheHourglass();
    void bandsStartNothing();
    void enterAndEscapeCloseTheHelpWindow();
};

void TestHelp::everyMessageHasItsExactText_data()
{
    // The column names must match those in QFETCH. A const char * streamed into a row is stored as
    // a QString, so source and title fit these columns without a conversion.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    for (const HelpMessage &message : helpMessages)
        QTest::newRow(message.source)
            << message.source << message.title << QString::fromUtf8(message.text);
}

void TestHelp::everyMessageHasItsExactText()
{
    QFETCH(QString, source);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Bench bench;
    bench.openHelp();
    // Drops any box recorded up to here, so the count of 1 below is about this choice alone.
    bench.fake.dialogs.boxes.clear();

    bench.choose(source);
    QCOMPARE(bench.fake.dialogs.boxes.size(), 1);
    const FakeDialogService::Box &box = bench.fake.dialogs.boxes[0];
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, MsgIcon::Information);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    // Finds the first difference and reports its position with up to 40 characters from there,
    // which is easier to read than two long texts. qMin keeps the index inside both strings. If
    // one text is merely the beginning of the other, the loop passes and the full comparison after
    // it fails.
    for (qsizetype i = 0; i < qMin(box.text.size(), text.size()); ++i)
        QVERIFY2(box.text.at(i) == text.at(i),
                 qPrintable(QString("differs at %1: %2").arg(i).arg(box.text.mid(i, 40))));
    QCOMPARE(box.text, text);
}

void TestHelp::piecesRunTogetherAndTrailingBlanksStay()
{
    // Guards the table itself; no window is opened. The joints below look like typing errors but
    // are the expected wording, so correcting one in helpMessages makes this test fail.
    const QString test = expectedText("Help Test");
    for (const char *joint : {"installedyou will", "smearing. Such", "evaluatingmonitor",
                              "manyhigh-priced", "(or press a button)the four", "\rMONITOR: \r"})
        QVERIFY2(test.contains(QLatin1String(joint)), joint);
    // The blank before '\r' cannot be seen on screen and is easily stripped; "size\r" would not
    // match.
    QVERIFY(expectedText("Speed").contains("- the total memory size \r"));
    const QString cdRom = expectedText("Testing CD-Rom or read-only device");
    // Each line is searched together with the '\r' before and after it, so it must be a whole line
    // that keeps its last blank.
    for (const char *line :
         {"\rThe program will test any CD-rom. It \r", "\rworks onder Windows. \r",
          "\rThe benchmarks does'nt vary much due to \r"})
        QVERIFY2(cdRom.contains(QLatin1String(line)), line);
}

void TestHelp::keyboardMessageIsTheSameEveryTime()
{
    Bench bench;
    bench.openHelp();
    bench.fake.dialogs.boxes.clear();
    // Repeats the menu item at once and comes back to it after the topic, so a text that grew or
    // changed with use would show up in one of the five boxes.
    for (const char *source : {"MNU_Help_Keyboard(2)", "MNU_Help_Keyboard(2)", "Help_Topic6",
                               "MNU_Help_Keyboard(2)", "Help_Topic6"})
        bench.choose(source);

    const QString keyboard = expectedText("Help Keyboard");
    // Thirteen lines have twelve line ends: one after the heading, four after ALT, F1, F5 and F6,
    // four after CTRL A, C, D and V, three for blank lines, and none after CTRL O.
    QCOMPARE(keyboard.count('\r'), 12);
    QCOMPARE(bench.fake.dialogs.boxes.size(), 5);
    for (const FakeDialogService::Box &box : bench.fake.dialogs.boxes)
        QCOMPARE(box.text, keyboard);
}

void TestHelp::indexOpensOneHelpWindowUnderTheHourglass()
{
    Bench bench;
    bench.openHelp();
    Help_Frame *frame = bench.helpFrame();
    QVERIFY(frame);
    // The help must leave the rest of the program usable, so neither this frame nor another window
    // may be modal.
    QVERIFY(!frame->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(frame->windowTitle(), QString("Help"));
    // The count proves that the hourglass was turned on; the flag alone would look the same if it
    // had never been.
    QCOMPARE(bench.fake.dialogs.hourglassOnCount, 1);
    QVERIFY(!bench.fake.dialogs.hourglass);

    bench.openHelp();
    // findChildren also counts hidden frames, so a second frame that was made but not shown is
    // caught. The pointer comparison after it catches a frame that was replaced.
    QCOMPARE(bench.app.findChildren<Help_Frame *>().size(), 1);
    QCOMPARE(bench.helpFrame(), frame);
    QVERIFY(!bench.fake.dialogs.hourglass);
}

void TestHelp::bandsStartNothing()
{
    Bench bench;
    bench.openHelp();
    bench.fake.dialogs.boxes.clear();
    // These labels have no entry in helpMessages: a click must neither open a box nor close the
    // window.
    for (const char *band : {"Label5", "Label6", "Label9"})
        QTest::mouseClick(bench.helpFrame()->findChild<QLabel *>(band), Qt::LeftButton);
    QVERIFY(bench.fake.dialogs.boxes.isEmpty());
    QVERIFY(bench.helpFrame());
}

void TestHelp::enterAndEscapeCloseTheHelpWindow()
{
    Bench bench;
    bench.openHelp();
    auto *exitHelp = bench.helpFrame()->findChild<QPushButton *>("exitHelp");
    // Being the default button is what lets Return press it, although the key is sent to the
    // window.
    QVERIFY(exitHelp->isDefault());
    QCOMPARE(exitHelp->text(), QString("Exit"));

    QTest::keyClick(bench.helpFrame(), Qt::Key_Return);
    QVERIFY(!bench.helpFrame());
    // An object given to deleteLater() dies when its DeferredDelete event is handled, and the test
    // does not return to the event loop for that. Sending these events by hand lets the next line
    // tell a destroyed window from a hidden one, since it searches without regard to visibility.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bench.app.findChild<Help_Frame *>());

    // Escape, beside the click on "Exit", destroys it as "Exit" does.
    bench.openHelp();
    QTest::keyClick(bench.helpFrame(), Qt::Key_Escape);
    QVERIFY(!bench.helpFrame());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bench.app.findChild<Help_Frame *>());

    // The next "&Index" creates it afresh; closing through the frame destroys it too.
    bench.openHelp();
    QVERIFY(bench.helpFrame());
    // This way uses neither the button nor a key, so the frame has to see to its own deletion on
    // closing.
    bench.helpFrame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bench.app.findChild<Help_Frame *>());
}

// Supplies a main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this .cpp and the generated code needs that
// declaration.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
