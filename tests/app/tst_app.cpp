/*
 * Checks the whole program through its main window, which each window test makes on a
 * FakePlatform: folders of the test machine stand for the drives, and boxes, keys and sound
 * queries are recorded instead of carried out. A test first plants its files, drive flags and
 * command line, then makes TKWBench and, where the start-up matters, calls startUp, so that the
 * start-up finds them; afterwards it reads the state, the menu marks, the windows and the recorded
 * boxes. Two tests step outside this pattern: one runs the built executable as a process of its
 * own, and one puts the real message boxes in place of the recorded ones. The application object
 * and its fonts are shared by the tests of the process, so a test that changes them affects those
 * after it.
 */
#include "app/menutable.h"
#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "common/programwindow.h"
#include "core/artwork.h"
#include "core/readonlydrive.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "help/help_frame.h"
#include "output/fileform.h"
#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"
#include "platform/system/displaysession.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"
#include "records/computerform.h"
#include "records/invoer.h"
#include "sysinfo/frmmenus.h"
#include "tools/form1.h"
#include "tools/form2.h"
#include "tools/viewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A benchmark file as the program writes it, with the drive D: and these notes.
QByteArray goodBenchmark(const QByteArray &notes)
{
    QByteArray text = "TKW Benchmark 3.0\r\n 310  220  130 \r\n";
    // The line for k = 7 stays empty, so the loader also has to accept a field without text and
    // still keep the later ones in step. Field 2 reads "Info 2", which the start-up test looks for
    // in the reference form.
    for (int k = 2; k <= 14; ++k)
        text += k == 7 ? QByteArray("\r\n") : "Info " + QByteArray::number(k) + "\r\n";
    return text + "D:\r\n" + notes;
}
} // namespace

// Lets a list of menu rows be a column of test data, as menuTableFaults_data needs.
Q_DECLARE_METATYPE(MenuRow)

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared, and calls the one with the suffix _data
    // first to fill the rows of its namesake. The order matters at one place: exitHidesTheWindow
    // leaves the application quitting, and boxesShowNamesAsText, which needs a working event loop,
    // has to undo that.
    void picturesAreTheCommittedOnes_data();
    void picturesAreTheCommittedOnes();
    void startUpWithoutSetupFile();
    void startUpProbesTheLastDrive();
    void commandLineFileWithItsFolder_data();
    void commandLineFileWithItsFolder();
    void findReadOnlyDrive_data();
    void findReadOnlyDrive();
    void startUpWritesOnNoDrive();
    void startUpTicksTheSetupsGraph_data();
    void startUpTicksTheSetupsGraph();
    void commandLineFileOpensItsForm();
    void startUpReadsItsFilesWithoutListing_data();
    void startUpReadsItsFilesWithoutListing();
    void menuBarMatchesTheMap();
    void shortcutsReachTheirCommands_data();
    void shortcutsReachTheirCommands();
    void graphItemsTickAndRedrawOnlyWithResults();
    void clickOrKeyStopsBurnIn();
    void separatorsStartNothing();
    void everyMenuItemDoesSomething_data();
    void everyMenuItemDoesSomething();
    void menuTableFaults_data();
    void menuTableFaults();
    void exitHidesTheWindow();
    void windowTable_data();
    void windowTable();
    void windowsWithoutControlBox_data();
    void windowsWithoutControlBox();
    void ownCaptionDragsAndDims();
    void realProgramShowsItsWindowAndQuits();
    void ownFontsWhateverTheDesktopFont_data();
    void ownFontsWhateverTheDesktopFont();
    void everyLabelShowsPlainText();
    void boxesShowNamesAsText_data();
    void boxesShowNamesAsText();
};

// Without a setup file the start-up falls back on values of its own: colour 7 of the palette,
// graph type 2, drive C: and the program folder. Both the state and what shows it are checked, so
// that a default which is stored but not passed on to the menu or the surface fails.
void TestApp::startUpWithoutSetupFile()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().screenColour, qint64(palette16(7)));
    QCOMPARE(app.surface().backColour(), palette16(7));
    QCOMPARE(app.state().graphType, 2);
    QVERIFY(app.menuItem("MNU_Opties_Blokgrafiek")->isChecked());
    QVERIFY(!app.menuItem("MNU_Opties_Lijngrafiek")->isChecked());
    QCOMPARE(app.state().testDrive, QString("C:"));
    // The caption of the disk item carries the test drive, so it has to be renewed wherever the
    // test drive changes.
    QCOMPARE(app.menuItem("MNU_Benchselectie(3)")->text(), QString("&Diskdrive C:"));
    QCOMPARE(app.state().benchmarkDir, QString("C:\\TKW"));
    QCOMPARE(app.platform().fs.currentDirectory(), QString("C:\\TKW"));
    QVERIFY(app.results().computerName[REFERENCE].isEmpty());
    QVERIFY(!app.picture1().isHidden());
}

// The read-only drive is the last one of the table here. A search that stopped one entry early
// would look at C: and D: only and leave the result empty.
void TestApp::startUpProbesTheLastDrive()
{
    FakePlatform fake(QStringLiteral("CDE"));
    fake.fs.setDriveFlags('E', true, false);
    TKWBench app(fake.platform());
    app.startUp();
    QCOMPARE(app.state().readOnlyDrive, QString("E:"));
}

// Each row gives a command line and the folder the program must take from it, in DOS form and in
// capitals. The file itself is the same in all rows.
void TestApp::commandLineFileWithItsFolder_data()
{
    QTest::addColumn<QString>("commandLine"); // %D stands for D:'s host root
    QTest::addColumn<QString>("benchmarkDir");

    QTest::newRow("plain name in the program folder") << "tkw.tkw"
                                                      << "C:\\TKW";
    // Typed in small letters on purpose: both the drive and the folder come out in capitals.
    QTest::newRow("DOS path") << "d:\\data\\tkw.tkw"
                              << "D:\\DATA";
    QTest::newRow("host path from a desktop") << "%D/DATA/tkw.tkw"
                                              << "D:\\DATA";
    // The backslash belongs to the file's name here and does not part a folder from a file. The
    // file therefore lies in the root of D:, whose folder is written as "D:" without a backslash
    // at its end.
    QTest::newRow("host name with a backslash") << "%D/x\\y.TKW"
                                                << "D:";
}

void TestApp::commandLineFileWithItsFolder()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, benchmarkDir);

    FakePlatform fake;
    QByteArray file = "TKW Benchmark 3.0\r\n 400  500  600 \r\n";
    for (int line = 3; line <= 15; ++line)
        file += "info\r\n";
    file += "C:\r\nMy PC\r\n";
    fake.writeHostFile("C:\\TKW\\TKW.TKW", file);
    fake.writeHostFile("D:\\DATA\\TKW.TKW", file);
    QFile backslash(fake.drives.root('D') + "/x\\y.TKW"); // a plain character in a host name
    QVERIFY(backslash.open(QIODevice::WriteOnly) && backslash.write(file) == file.size());
    backslash.close();
    // Only the row's own copy is changed, and a row without %D stays as it is. The root of D: is
    // known only once the fake exists, so the data function cannot write it out.
    fake.platform().commandLine = commandLine.replace("%D", fake.drives.root('D'));
    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().loadFailed, 0);
    QCOMPARE(app.state().benchmarkDir, benchmarkDir);
    QCOMPARE(app.results().cpu[CURRENT], 400.0);
    QCOMPARE(app.results().computerName[CURRENT], QString("My PC"));
    QCOMPARE(app.state().currentLoaded, 1);
    // A file loaded from the command line makes the start-up send F5, the shortcut of the current
    // computer's form; commandLineFileOpensItsForm follows the key to the form.
    QCOMPARE(fake.dialogs.sentKeys, QList<QKeySequence>{QKeySequence(Qt::Key_F5)});
}

// The fake has the drives C: and D: in all rows, and the letters of the first column are the ones
// flagged read-only.
void TestApp::findReadOnlyDrive_data()
{
    QTest::addColumn<QString>("readOnlyLetters");
    QTest::addColumn<QString>("expected");

    QTest::newRow("D: read-only, E: absent") << "D"
                                             << "D:";
    QTest::newRow("none read-only") << ""
                                    << "";
    QTest::newRow("the last read-only one wins") << "CD"
                                                 << "D:";
}

// This slot has the name of the function it tests, so the call needs its leading :: to reach that
// function; without it the compiler would find the slot.
void TestApp::findReadOnlyDrive()
{
    QFETCH(QString, readOnlyLetters);
    QFETCH(QString, expected);

    FakePlatform fake(QStringLiteral("CD"));
    for (QChar letter : readOnlyLetters)
        fake.fs.setDriveFlags(letter, true, false);
    // Three entries reach E:, which does not exist.
    QCOMPARE(::findReadOnlyDrive(fake.fs, 3), expected);
    // Neither root may hold the marker name after the search: what is read-only has to be told
    // from the drive's flags, not by trying to write a file.
    QVERIFY(!QFile::exists(fake.drives.root('C') + "/-c-d-r-m.300"));
    QVERIFY(!QFile::exists(fake.drives.root('D') + "/-c-d-r-m.300"));
}

// The read-only mount of the drive table is found from the table alone: a marker name
// planted as a link, or left as a file, stays as it is, and no drive's root changes.
void TestApp::startUpWritesOnNoDrive()
{
    // The fake is made with three drives only for the sake of their host folders; the file system
    // on top of them is replaced further down by one built from a mount table.
    FakePlatform fake(QStringLiteral("CDE"));
    const QString c = fake.drives.root('C');
    const QString d = fake.drives.root('D');
    const QString e = fake.drives.root('E');
    // Lines in the format of Linux's mountinfo: the fifth field is the mount point and the sixth
    // its options. D: is mounted ro and E: rw, so D: is the one drive the start-up may report.
    const QByteArray mountInfo = "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                 "40 22 8:17 / " +
                                 QFile::encodeName(d) +
                                 " ro,relatime - iso9660 /dev/sr0 ro\n"
                                 "41 22 8:33 / " +
                                 QFile::encodeName(e) + " rw,relatime - vfat /dev/sdc1 rw\n";
    HostFileOperations files;
    // Has to come before TKWBench is made, so that the start-up works with the drives of the mount
    // table. C: is given as a folder, as no line of the table names it.
    fake.fs = DosFileSystem(DosFileSystem::drivesFromMountInfo(files, mountInfo, c),
                            QLatin1Char('C'), fake.files);
    QCOMPARE(fake.fs.drives().size(), 4); // C:, D:, E: and Z:, the root
    fake.writeHostFile("C:\\PRECIOUS.TXT", "precious");
    // Anything written to the marker name on C: would go through the link into PRECIOUS.TXT, which
    // is why that file's content is compared at the end.
    QVERIFY(QFile::link(c + "/PRECIOUS.TXT", c + "/-c-d-r-m.300"));
    fake.writeHostFile("E:\\-c-d-r-m.300", "keep");
    // Set back to a fixed past, so that any change the start-up makes shows.
    const timespec past[2] = {{946684800, 0}, {946684800, 0}};
    // The times are set after the files are planted, as adding an entry to a folder renews its
    // time. In the other order the test's own writing would hide what the start-up does.
    for (const QString &root : {c, d, e})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(root).constData(), past, 0), 0);
    // A folder's modification time moves when an entry is added, removed or renamed. It therefore
    // also gives away a probe that makes a file and deletes it again, which a look at the folder
    // afterwards would miss.
    const auto changed = [](const QString &dir) {
        struct stat st;
        ::stat(QFile::encodeName(dir).constData(), &st);
        // The nanoseconds are part of the text so that two changes within one second still differ.
        return QString("%1.%2").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
    };
    const QStringList before = {changed(c), changed(d), changed(e)};

    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().readOnlyDrive, QString("D:"));
    QCOMPARE((QStringList{changed(c), changed(d), changed(e)}), before);
    // A link that was removed and replaced by a plain file would have the right name but fail
    // here.
    QVERIFY(QFileInfo(c + "/-c-d-r-m.300").isSymLink());
    QFile precious(c + "/PRECIOUS.TXT");
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("precious"));
    QFile marker(e + "/-c-d-r-m.300");
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray("keep"));
    QVERIFY(!QFile::exists(d + "/-c-d-r-m.300"));
}

// The setup file's lines are the reference file, the test drive, the screen colour and the graph
// type, so only the fourth line differs between the rows.
void TestApp::startUpTicksTheSetupsGraph_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<int>("graphType");
    // A null byte array stands for "write no file". An empty one would be a different case, a
    // setup file without lines, and the test tells the two apart with isNull.
    QTest::newRow("no setup file") << QByteArray() << 2;
    QTest::newRow("vertical") << QByteArray("REF.TKW\r\nC:\r\n 1 \r\n 2 \r\n") << 2;
    QTest::newRow("horizontal") << QByteArray("REF.TKW\r\nC:\r\n 1 \r\n 3 \r\n") << 3;
    QTest::newRow("relative") << QByteArray("REF.TKW\r\nC:\r\n 1 \r\n 4 \r\n") << 4;
}

// The reference named in the setup does not exist on this fake's disk, and the graph type has to
// be taken over all the same. Comparing all three items shows that exactly one is ticked.
void TestApp::startUpTicksTheSetupsGraph()
{
    QFETCH(QByteArray, setup);
    QFETCH(int, graphType);

    FakePlatform fake;
    if (!setup.isNull())
        fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", setup);
    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().graphType, graphType);
    QCOMPARE(app.menuItem("MNU_Opties_Blokgrafiek")->isChecked(), graphType == 2);
    QCOMPARE(app.menuItem("MNU_Opties_Lijngrafiek")->isChecked(), graphType == 3);
    QCOMPARE(app.menuItem("MNU_Opties_Verhoudingsgrafiek")->isChecked(), graphType == 4);
}

// The listings column counts how often the start-up asks for the program folder's content. An
// exact name needs none; a name in other capitals needs one, and as that one fails, no reference
// is loaded.
void TestApp::startUpReadsItsFilesWithoutListing_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("computer"); // of the reference loaded, or empty
    QTest::addColumn<int>("listings");

    QTest::newRow("spelt as the setup names it") << "REF.TKW"
                                                 << "Ref" << 0;
    // Only a case-blind lookup lists the folder, which fails here.
    QTest::newRow("spelt otherwise") << "Ref.tkw"
                                     << "" << 1;
}

// Start-up finds the setup file and the reference by their names and makes no window that
// lists the folder: with the program folder's listing failing, they load all the same,
// whatever else the folder holds; the reference's fields reach its form when the form
// is made later.
void TestApp::startUpReadsItsFilesWithoutListing()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, computer);
    QFETCH(int, listings);

    FakePlatform fake;
    fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", "REF.TKW\r\nC:\r\n 1 \r\n 2 \r\n");
    // Written straight to the host folder, so that the name on disk has exactly the capitals of
    // the row.
    QFile reference(fake.drives.root('C') + "/TKW/" + onDisk);
    QVERIFY(reference.open(QIODevice::WriteOnly));
    QVERIFY(reference.write(goodBenchmark("Ref\r\n")) > 0);
    // Closing brings the buffered bytes to disk, and the start-up reads the file through another
    // handle.
    reference.close();
    // Two hundred empty files with the extension of benchmark files. A start-up that went through
    // the folder instead of opening the named file would meet them.
    for (int i = 0; i < 200; ++i)
        QVERIFY(QFile(fake.drives.root('C') + QString("/TKW/B%1.TKW").arg(i))
                    .open(QIODevice::WriteOnly));
    // The fault is tied to one host folder, so listing others still works, and its hits count the
    // attempts. It is declared before the program window and is thus destroyed after it.
    FileFaults faults;
    faults.listError = DosError::DiskNotReady;
    faults.listErrorPath = QFile::encodeName(fake.drives.root('C') + "/TKW");
    fake.files.setFaults(&faults);
    TKWBench app(fake.platform());
    app.startUp();
    // Lifted before the reference form is asked for below: making that form is no part of the
    // start-up, and must neither fail on the fault nor add to the hits.
    fake.files.setFaults(nullptr);

    QCOMPARE(faults.hits, listings);
    QCOMPARE(app.state().graphType, 2);
    QCOMPARE(app.results().computerName[REFERENCE], computer);
    // "Info 2" is the line goodBenchmark writes for k = 2. It shows that the fields read at
    // start-up were kept until the form was there to take them.
    QCOMPARE(app.referenceForm().info(2), computer.isEmpty() ? QString() : QString("Info 2"));
}

// A file on the command line takes the place of the setup's reference: REF.TKW exists and can be
// read, yet the reference results stay empty and the given file becomes the current computer.
void TestApp::commandLineFileOpensItsForm()
{
    FakePlatform fake;
    fake.platform().commandLine = QStringLiteral("bench.tkw");
    fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", "REF.TKW\r\nC:\r\n 1 \r\n 2 \r\n");
    fake.writeHostFile("C:\\TKW\\REF.TKW", goodBenchmark("Ref\r\n"));
    fake.writeHostFile("C:\\TKW\\BENCH.TKW", goodBenchmark("From the command line\r\n"));
    TKWBench app(fake.platform());
    app.startUp();

    QVERIFY(app.results().computerName[REFERENCE].isEmpty());
    QCOMPARE(app.results().computerName[CURRENT], QString("From the command line"));
    QCOMPARE(app.state().resultsOnScreen, 1);
    QCOMPARE(app.state().currentLoaded, 1);
    // The state's referenceFile holds the name of the command line's file here, in capitals,
    // although its results went to the current computer.
    QCOMPARE(app.state().referenceFile, QString("BENCH.TKW"));
    QCOMPARE(fake.dialogs.sentKeys, QList<QKeySequence>{QKeySequence(Qt::Key_F5)});
    // The key is posted: it arrives with the next turn of the event loop.
    QCoreApplication::sendPostedEvents();
    QVERIFY(app.currentForm().isVisible());
    QCOMPARE(app.currentForm().windowTitle(), QString("Computer: From the command line"));

    // The counterpart on a fresh fake: a file that cannot be found sets loadFailed, shows no
    // results and sends no key, so no form opens for a computer that was not loaded.
    FakePlatform missing;
    missing.platform().commandLine = QStringLiteral("none.tkw");
    TKWBench other(missing.platform());
    other.startUp();
    QCOMPARE(other.state().loadFailed, 1);
    QCOMPARE(other.state().resultsOnScreen, 0);
    QVERIFY(missing.dialogs.sentKeys.isEmpty());
}

// The bar holds the table's rows in order, as they are before the start-up sequence.
void TestApp::menuBarMatchesTheMap()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    // Both sides are turned into lists of text and compared as a whole, so a missing, extra or
    // misplaced row fails as well as a wrong field. startUp is not called, since it sets ticks and
    // captions from the setup.
    QStringList actual;
    for (QAction *titleAction : app.menuBar()->actions()) {
        actual << "#" + titleAction->text() + "|" + titleAction->objectName();
        for (QAction *a : titleAction->menu()->actions()) {
            // A separator is compared under the caption "-", which is what its row in the table
            // holds; whatever text the action itself has does not count.
            const QString caption = a->isSeparator() ? QString("-") : a->text();
            // The portable form of a key does not depend on the language or the platform, so the
            // comparison gives the same text everywhere.
            actual << caption + "|" + a->objectName() + "|" +
                          a->shortcut().toString(QKeySequence::PortableText) + "|" +
                          (a->isCheckable() ? "checkable" : "") + "|" +
                          (a->isChecked() ? "checked" : "");
        }
    }
    QStringList expected;
    for (const MenuRow &row : menuTable()) {
        if (row.kind == MenuRow::Title) {
            expected << QString("#") + row.caption + "|" + row.name;
            continue;
        }
        const QKeySequence key = row.hasShortcut() ? QKeySequence(row.shortcut) : QKeySequence();
        expected << QString(row.caption) + "|" + row.name + "|" +
                        key.toString(QKeySequence::PortableText) + "|" +
                        (row.checkable ? "checkable" : "") + "|" + (row.checked ? "checked" : "");
    }
    QCOMPARE(actual, expected);
}

// The keys are written out here rather than taken from the menu table, so that a wrong key in the
// table is noticed; menuBarMatchesTheMap, which reads the table on both occasions, would let it
// pass.
void TestApp::shortcutsReachTheirCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("key");

    QTest::newRow("Ctrl+A all") << "MNU_Benchselectie(0)" << QKeySequence("Ctrl+A");
    QTest::newRow("Ctrl+C cpu") << "MNU_Benchselectie(2)" << QKeySequence("Ctrl+C");
    QTest::newRow("Ctrl+D disk") << "MNU_Benchselectie(3)" << QKeySequence("Ctrl+D");
    QTest::newRow("Ctrl+V video") << "MNU_Benchselectie(4)" << QKeySequence("Ctrl+V");
    QTest::newRow("F5 current form") << "MNU_Info_Huidig" << QKeySequence("F5");
    QTest::newRow("F6 reference form") << "MNU_Info_Referentie" << QKeySequence("F6");
    QTest::newRow("Ctrl+O test drive") << "MNU_Opties_AndereDrive" << QKeySequence("Ctrl+O");
    QTest::newRow("F1 help") << "MNU_Help_Index" << QKeySequence("F1");
}

// Sends the real key to the main window and counts how often the item fires.
void TestApp::shortcutsReachTheirCommands()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, key);

    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    QAction *action = app.menuItem(item);
    // Observe the shortcut without running the command itself.
    action->disconnect(SIGNAL(triggered(bool)));
    // The spy comes after the disconnect, which cuts all connections of that signal and would have
    // cut the spy's too.
    QSignalSpy spy(action, &QAction::triggered);
    app.show();
    // Qt passes a shortcut on only in the active window; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&app));
    QTest::keySequence(&app, key);
    // Two items with the same key would give 0 here, as Qt triggers neither when a shortcut is
    // ambiguous.
    QCOMPARE(spy.count(), 1);
}

// Choosing a graph has two effects with different conditions: the tick moves at once, but the
// graph is drawn only when a computer is loaded. resultsOnScreen tells whether it was drawn.
void TestApp::graphItemsTickAndRedrawOnlyWithResults()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    const QStringList items{"MNU_Opties_Blokgrafiek", "MNU_Opties_Lijngrafiek",
                            "MNU_Opties_Verhoudingsgrafiek"};
    // Exactly the item of the chosen graph is checked.
    const auto checkedItems = [&] {
        // Gathers all the ticked items instead of asking about the expected one, so that an old
        // tick left standing shows up as a second entry.
        QStringList checked;
        for (const QString &item : items) {
            if (app.menuItem(item)->isChecked())
                checked << item;
        }
        return checked;
    };

    app.menuItem("MNU_Opties_Lijngrafiek")->trigger();
    QCOMPARE(app.state().graphType, 3);
    QCOMPARE(checkedItems(), QStringList{"MNU_Opties_Lijngrafiek"});
    QCOMPARE(app.state().resultsOnScreen, 0);

    // The checked item chosen again stays checked.
    app.menuItem("MNU_Opties_Lijngrafiek")->trigger();
    QCOMPARE(checkedItems(), QStringList{"MNU_Opties_Lijngrafiek"});

    app.menuItem("MNU_Opties_Verhoudingsgrafiek")->trigger();
    QCOMPARE(app.state().graphType, 4);
    QCOMPARE(checkedItems(), QStringList{"MNU_Opties_Verhoudingsgrafiek"});
    QCOMPARE(app.state().resultsOnScreen, 0);

    // Stands in for loading a file. From here on the choice of a graph also draws it, and
    // resultsOnScreen goes from 0 to 1.
    app.state().currentLoaded = 1;
    app.menuItem("MNU_Opties_Blokgrafiek")->trigger();
    QCOMPARE(app.state().graphType, 2);
    QCOMPARE(checkedItems(), QStringList{"MNU_Opties_Blokgrafiek"});
    QCOMPARE(app.state().resultsOnScreen, 1);
}

// The burn-in flag is set by hand, so no test has to run: what counts is that the surface's click
// and key handlers clear it.
void TestApp::clickOrKeyStopsBurnIn()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));

    app.state().burnInActive = 1;
    QTest::mouseClick(&app.surface(), Qt::LeftButton);
    QCOMPARE(app.state().burnInActive, 0.0);

    // Set again because the click has just cleared it; otherwise the key would be credited with
    // the click's work.
    app.state().burnInActive = 1;
    QTest::keyClick(&app.surface(), Qt::Key_Q);
    QCOMPARE(app.state().burnInActive, 0.0);
}

// Separators have names like commands and can be found by them: numbers 1 and 5 of
// MNU_Benchselectie lie between items that do start something. Each name must lead to a separator,
// and a name that leads to nothing fails too.
void TestApp::separatorsStartNothing()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    for (const char *name : {"MNU_Benchselectie(1)", "MNU_Benchselectie(5)", "MNU_Separator1"}) {
        QAction *separator = app.menuItem(name);
        QVERIFY2(separator && separator->isSeparator(), name);
    }
}

void TestApp::everyMenuItemDoesSomething_data()
{
    QTest::addColumn<QString>("item");
    // The whole text the test puts together, its parts joined by ", " in a fixed order: modal
    // dialogs, boxes, questions, windows, drawing, mark, sound devices. An item with several
    // effects, such as "sounds", has to list them in that order.
    QTest::addColumn<QString>("effect");
    // What each command shows: its box by title (or first line), its modal dialog, the window
    // it opens, a drawing on the main window or a changed mark on the item.
    const QHash<QString, QString> effects = {
        {"MNU_File_Open", "modal FileForm \"Load Benchmark file\""},
        {"MNU_File_Ref", "modal FileForm \"Load Reference computer\""},
        {"MNU_File_Save", "box \"Save benchmark\""},
        {"MNU_File_BMP", "box \"Save as BMP\""},
        {"MNU_File_Export", "modal FileForm \"Export\""},
        {"MNU_File_Link", "box \"Screen copied to Clipboard.\""},
        {"MNU_File_Print", "box \"Printing Benchmark\""},
        {"MNU_Benchselectie(0)", "drawing"},
        {"MNU_Benchselectie(2)", "drawing"},
        {"MNU_Benchselectie(3)", "drawing"},
        {"MNU_Benchselectie(4)", "drawing"},
        {"MNU_Benchselectie(6)", "box \"Burn In test\""},
        {"MNU_Bench_Check", "box \"Check Machine\""},
        {"MNU_Info_Win", "window frmMenus \"SysInfo about this computer\""},
        {"MNU_Info_Huidig", "box \"Current Computer Form\""},
        {"MNU_Info_Referentie", "box \"Reference computer\""},
        {"MNU_Info_Invoer", "box \"Add Note to Computer Form\""},
        {"MNU_Info_History", "window RunHistory \"Run History\""},
        {"MNU_Info_Compare", "window CompareComputers \"Compare Computers\""},
        {"MNU_Opties_AndereDrive", "modal DriveSel \"Select Other TestDrive\""},
        {"MNU_Opties_KleurScherm", "modal KleurSet \"Schermkleur instellen\""},
        {"MNU_Opties_Blokgrafiek", "mark"},
        {"MNU_Opties_Lijngrafiek", "mark"},
        {"MNU_Opties_Verhoudingsgrafiek", "mark"},
        {"MNU_Opties_Bekijkinst", "box \"Current setup\""},
        {"MNU_Opties_BewaarInst", "box \"Save Setup\""},
        {"MNU_Opties_History", "mark"},
        {"Config_Sys", "box \"Could not find c:\\Config.sys\""},
        {"Autoexec_Bat", "box \"Could not find c:\\Autoexec.bat\""},
        {"systemini", "box \"Could not find system.ini!\""},
        {"winini", "box \"Could not find win.ini!\""},
        {"sounds", "box \"No Wav-soundfiles in Windows directory!\", window Form1 \"Test Sound\", "
                   "sound devices"},
        {"monitor", "window Form2 \"\""},
        {"colortest", "window Form2 \"\""},
        {"MNU_Help_Index", "window Help_Frame \"Help\""},
        {"MNU_Help_Keyboard(2)", "box \"Help Keyboard\""},
        {"MNU_Help_Windows", "box \"How to use Help\""},
        {"MNU_Help_Inter", "box \"Help What is a Benchmark?\""},
    };
    // The rows come from the menu table and not from the list above, so a new item without an
    // entry is tested too; it expects "(no effect written down)" and fails until its effect is
    // added.
    for (const MenuRow &row : menuTable()) {
        // The exit item is left out, as it has a test of its own in exitHidesTheWindow.
        if (row.kind == MenuRow::Item && QLatin1String(row.name) != "MNU_File_Exit")
            QTest::newRow(row.name)
                << QString(row.name) << effects.value(row.name, "(no effect written down)");
    }
}

// Each command answers the user in its own way: a box, a question, a window, a drawing or a
// changed mark; started before any results, with the first box answered Cancel.
void TestApp::everyMenuItemDoesSomething()
{
    QFETCH(QString, item);
    QFETCH(QString, effect);

    FakePlatform fake;
    fake.clock.setStep(0.05);
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    // Forgets what the start-up itself may have shown, so that what is recorded from here on
    // belongs to the command.
    fake.dialogs.boxes.clear();
    fake.dialogs.inputPrompts.clear();
    // Remembers which windows are up, the main window among them, so that only those the command
    // opens are counted later.
    const QWidgetList visibleBefore = [] {
        QWidgetList shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                shown << w;
        }
        return shown;
    }();
    if (item == "MNU_Opties_Blokgrafiek")
        app.setGraphType(3); // so that choosing it changes the marks
    // The picture and the tick are taken after the graph type was changed above; taken before,
    // that preparation would count as an effect of the command.
    const QImage pictureBefore = app.surface().picture();
    const bool checkedBefore = app.menuItem(item)->isChecked();
    const int soundQueriesBefore = fake.sound.deviceQueries;
    // One answer is queued, for the first box. With Cancel a command that asks first goes no
    // further, which keeps the expected text down to its question.
    fake.dialogs.answers.enqueue(MsgAnswer::Cancel);
    QStringList effects;
    // A modal dialog is noted while it is open, by a script that runs in place of the user. Four
    // scripts are ready, more than any expected text needs, so that a second dialog would be noted
    // as well.
    for (int i = 0; i < 4; ++i) {
        fake.dialogs.modalScripts.enqueue([&effects](QDialog *dialog) {
            effects << "modal " + dialog->objectName() + " \"" + dialog->windowTitle() + "\"";
        });
    }

    app.menuItem(item)->trigger();
    QCoreApplication::processEvents();

    // A box without a title is named by its text up to the first carriage return, as for "Screen
    // copied to Clipboard.".
    for (const FakeDialogService::Box &box : fake.dialogs.boxes)
        effects << "box \"" + (box.title.isEmpty() ? box.text.section('\r', 0, 0) : box.title) +
                       "\"";
    for (const FakeDialogService::Input &input : fake.dialogs.inputPrompts)
        effects << "question \"" + input.title + "\"";
    // Modal dialogs were noted by their scripts; this finds the windows that stay open after the
    // command has returned.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !visibleBefore.contains(w))
            effects << "window " + w->objectName() + " \"" + w->windowTitle() + "\"";
    }
    if (app.surface().picture() != pictureBefore)
        effects << "drawing";
    if (app.menuItem(item)->isChecked() != checkedBefore)
        effects << "mark";
    if (fake.sound.deviceQueries > soundQueriesBefore)
        effects << "sound devices";
    // The text is compared whole, so an effect too many fails just as a missing one does.
    QCOMPARE(effects.join(", "), effect);
}

void TestApp::menuTableFaults_data()
{
    QTest::addColumn<QList<MenuRow>>("rows");
    QTest::addColumn<QStringList>("faults");

    // Does nothing, but is a command all the same: the check asks only whether a row has one.
    const MenuCommand command = [](MenuHost &) {};
    const QKeyCombination none = QKeyCombination::fromCombined(0);
    const MenuRow title{MenuRow::Title, "&File", "MNU_FileMenu", none, false, false, nullptr};
    const MenuRow open{MenuRow::Item, "&Load...", "MNU_File_Open", none, false, false, command};
    // The faulty rows are copies of good ones with one field changed, so each table holds a single
    // fault and the expected list a single message.
    MenuRow bare = open;
    bare.command = nullptr;
    MenuRow wiredTitle = title;
    wiredTitle.command = command;

    // The program's real table goes through the same check and must come out without a fault.
    const QList<MenuRow> table(menuTable().begin(), menuTable().end());
    QTest::newRow("the program's") << table << QStringList();
    QTest::newRow("item without command")
        << QList<MenuRow>{title, bare} << QStringList{"no command for the menu item MNU_File_Open"};
    QTest::newRow("title with command")
        << QList<MenuRow>{wiredTitle, open}
        << QStringList{"a command for MNU_FileMenu, which is no menu item"};
    QTest::newRow("name twice") << QList<MenuRow>{title, open, open}
                                << QStringList{"two rows named MNU_File_Open"};
    QTest::newRow("item before a menu")
        << QList<MenuRow>{open, title} << QStringList{"MNU_File_Open comes before the first menu"};
}

// Every item of the menu has exactly one command, and only an item has one.
void TestApp::menuTableFaults()
{
    QFETCH(QList<MenuRow>, rows);
    QFETCH(QStringList, faults);
    // The leading :: reaches the function under test, whose name this slot shares.
    QCOMPARE(::menuTableFaults(rows), faults);
}

// Only hiding is checked, as the window object lives on until the end of the test. The application
// counts as quitting from here on, which later tests in this process must allow for.
void TestApp::exitHidesTheWindow()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    app.menuItem("MNU_File_Exit")->trigger();
    QVERIFY(!app.isVisible());
}

void TestApp::windowTable_data()
{
    // The design place in twips: left and top of the outside, width and height of the
    // client area.
    QTest::addColumn<QRect>("design");
    // At 15 twips to the pixel this is an outside corner at (57, 117) and a client area of 529 x
    // 293 pixels. The figures in all rows are multiples of 15, so the divisions in the test leave
    // no remainder; a new row should keep to that.
    QTest::newRow("TKWBench") << QRect(855, 1755, 7935, 4395);
    QTest::newRow("frmMenus") << QRect(2400, 345, 4920, 6810);
    QTest::newRow("CurrentForm") << QRect(960, 765, 7755, 5880);
    QTest::newRow("ReferenceForm") << QRect(915, 855, 7800, 5760);
    QTest::newRow("Invoer") << QRect(1890, 2220, 5730, 3240);
    QTest::newRow("FileForm") << QRect(2190, 2325, 5220, 3420);
    QTest::newRow("DriveSel") << QRect(2805, 2745, 4020, 2175);
    QTest::newRow("KleurSet") << QRect(2505, 2685, 4665, 2205);
    QTest::newRow("Viewer") << QRect(825, 1710, 8055, 4575);
    QTest::newRow("Form1") << QRect(3795, 2655, 2190, 2625);
    QTest::newRow("Help_Frame") << QRect(3060, 930, 3615, 5745);
    QTest::newRow("Test_Video") << QRect(3390, 2130, 2910, 1620);
}

// Every window at its start size, placed around the frame the window system reports
// (the offscreen platform's, of a few pixels): the client area is the design size at
// 96 dpi, the outside's top-left the design place, and every control is whole in it.
void TestApp::windowTable()
{
    QFETCH(QRect, design);

    FakePlatform fake;
    TKWBench app(fake.platform());
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *window = programWindow(name, app, fake);
    // Makes sure that the name of the row led to the window it means before its measures are
    // compared.
    QCOMPARE(window->objectName(), name);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();

    const auto *main = qobject_cast<QMainWindow *>(window);
    // In a main window the menu bar takes room inside the window, so its central widget is the
    // client area; in the others it is the window's own content.
    const QRect client = main ? main->centralWidget()->geometry() : window->contentsRect();
    QCOMPARE(client.size(), design.size() / 15);
    QCOMPARE(window->frameGeometry().topLeft(), design.topLeft() / 15);
    // Without a frame the outside and the inside would share one corner, and the check of the
    // place above could not tell them apart.
    QVERIFY(!window->windowHandle()->frameMargins().isNull());
    // Looks at children at any depth. Left out are windows of their own, hidden controls, the menu
    // bar and the drawn caption, which lie outside the client area by design, and scroll bars,
    // which belong to the control that has them.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow() || !child->isVisibleTo(window) ||
            (main && child == main->menuWidget()) || child->objectName() == "OwnCaption" ||
            child->inherits("QScrollBar"))
            continue;
        // A nested control's position counts from its parent, so it is turned into the window's
        // coordinates first.
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
        QVERIFY2(client.contains(place), qPrintable(child->objectName()));
    }
    if (name == "Viewer") {
        // Text1 keeps the outside rule (70 and 650 twips less) within the client area.
        const QSize outer = window->frameGeometry().size();
        const QSize text = window->findChild<QPlainTextEdit *>("Text1")->size();
        // 70 / 15 and 650 / 15 drop their fractions and give 4 and 43 pixels, the same
        // whole-number division the viewer uses. The smaller of the two values wins in each
        // direction, so the text box ends at the client area at the latest.
        QCOMPARE(text, QSize(qMin(outer.width() - 4, client.width()),
                             qMin(outer.height() - 43, client.height())));
    }
}

void TestApp::windowsWithoutControlBox_data()
{
    QTest::addColumn<bool>("caption");
    // _MOTIF_WM_HINTS: flags (functions and decorations), functions (move only),
    // decorations (border only, or nothing), input mode, status.
    QTest::addColumn<QList<quint32>>("motifHints");

    // The first number says which of the next ones count: 0x3 means both functions and
    // decorations. 0x4 then allows moving and 0x2 asks for a border.
    const QList<quint32> captionOnly = {0x3, 0x4, 0x2, 0, 0};
    QTest::newRow("Test_Video") << true << captionOnly;
    QTest::newRow("FileForm") << true << captionOnly;
    QTest::newRow("frmMenus") << true << captionOnly;
    QTest::newRow("DriveSel") << true << captionOnly;
    QTest::newRow("Form1") << true << captionOnly;
    // The monitor test window has no caption and no border: 0x2 makes only the decorations count,
    // and they are 0. Its functions are left alone.
    QTest::newRow("Form2") << false << QList<quint32>{0x2, 0, 0, 0, 0};
}

// Checks two layers for each window: the Qt flags and the hints made from them for the window
// manager. For windows with a caption it then also checks the caption strip they draw themselves.
void TestApp::windowsWithoutControlBox()
{
    QFETCH(bool, caption);
    QFETCH(QList<quint32>, motifHints);

    FakePlatform fake;
    TKWBench app(fake.platform());
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // The windows made with new have the main window as their parent and are destroyed with it;
    // the others belong to the program and are only borrowed.
    QWidget *window = nullptr;
    if (name == "Test_Video")
        window = &app.testVideo();
    else if (name == "FileForm")
        window = &app.fileForm();
    else if (name == "frmMenus")
        window = &app.frmMenus();
    else if (name == "DriveSel")
        window = new DriveSel(fake.platform().fs, app.state().testDrive, app.state().readOnlyDrive,
                              &app);
    else if (name == "Form1")
        window = new Form1(fake.platform(), &app);
    else
        window = new Form2(0, &app);
    // Also catches a misspelt row name, which would fall through to the last branch and test Form2
    // instead.
    QCOMPARE(window->objectName(), name);

    const Qt::WindowFlags flags = window->windowFlags();
    // A widget with a parent is normally a part of it; these have to be windows in their own right
    // all the same.
    QVERIFY(window->isWindow());
    // This flag turns off Qt's default set of title bar parts. Without it the buttons refused
    // below could still be given to the window.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QCOMPARE(bool(flags & Qt::WindowTitleHint), caption);
    QCOMPARE(bool(flags & Qt::FramelessWindowHint), !caption);
    for (const Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!(flags & button), qPrintable(QString::number(button, 16)));
    const MotifWmHints hints = noControlBoxHints(flags & Qt::FramelessWindowHint);
    QCOMPARE(QList<quint32>(hints.begin(), hints.end()), motifHints);
    if (!caption)
        return;

    // The caption strip the window draws where the window manager draws only a border:
    // the whole caption above the client area, which keeps its size and its children.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize before = window->size();
    // The places are noted before the strip exists, so the strip is not among them and each of the
    // old children can be compared with where it was.
    QHash<QWidget *, QRect> places;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        places.insert(child, child->geometry());
    window->hide();
    addOwnCaption(*window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();

    auto *strip = window->findChild<QWidget *>("OwnCaption", Qt::FindDirectChildrenOnly);
    QVERIFY(strip);
    QVERIFY(strip->isVisible());
    const int height = strip->height();
    // The strip covers the full width at the very top. It takes no room from the client area: the
    // window grows by the strip's height and the children move down by the same amount.
    QCOMPARE(strip->geometry(), QRect(0, 0, window->width(), height));
    // The title has to be narrower than the strip in the strip's own font, or it would be cut.
    QVERIFY(strip->fontMetrics().horizontalAdvance(window->windowTitle()) < strip->width());
    QCOMPARE(window->size(), before + QSize(0, height));
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        const QString child = place.key()->objectName();
        QVERIFY2(place.key()->pos() == place.value().topLeft() + QPoint(0, height),
                 qPrintable(child));
        QVERIFY2(place.key()->size() == place.value().size(), qPrintable(child));
    }
}

// The offscreen platform takes no move request, as X11 without a window manager: the
// drag moves the window itself.
void TestApp::ownCaptionDragsAndDims()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QWidget &window = app.frmMenus();
    addOwnCaption(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *strip = window.findChild<QWidget *>("OwnCaption", Qt::FindDirectChildrenOnly);
    QVERIFY(strip);

    const QPoint before = window.pos();
    // The mouse events go to the native window and not to the strip, so Qt finds the widget under
    // the pointer as it does for a user, and positions count from the window's corner.
    QWindow *native = window.windowHandle();
    const QPoint grip(40, strip->height() / 2);
    QTest::mousePress(native, Qt::LeftButton, {}, grip);
    // The pointer moves by (30, 20) with the button held, and the window has to move by just as
    // much.
    QTest::mouseMove(native, grip + QPoint(30, 20));
    // The window came along: the pointer is on the grip again.
    QTest::mouseRelease(native, Qt::LeftButton, {}, grip);
    QCOMPARE(window.pos(), before + QPoint(30, 20));
    // Below the strip a press is the window's own.
    QTest::mousePress(native, Qt::LeftButton, {}, QPoint(40, strip->height() + 40));
    // The same gesture with a longer way, 50 pixels in each direction, but begun below the strip:
    // the window must stay where the first drag left it.
    QTest::mouseMove(native, QPoint(90, strip->height() + 90));
    QTest::mouseRelease(native, Qt::LeftButton, {}, QPoint(90, strip->height() + 90));
    QCOMPARE(window.pos(), before + QPoint(30, 20));

    // An active window's strip has the highlight colour of the palette, read from there so that
    // the test holds under any colour theme.
    const QColor title = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Draws the strip anew at each call, so the later call sees the state after the focus has
    // moved. The pixel at (2, 2) lies in the corner, on the background.
    const auto stripColour = [strip] { return strip->grab().toImage().pixelColor(2, 2); };
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(stripColour(), title);
    // The strip has to dim although the program as a whole stays active, since the focus only
    // moves between two of its windows.
    QWidget other; // another window of the program
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(QApplication::activeWindow(), &other);
    const QColor dimmed = stripColour();
    QVERIFY(dimmed != title);
    // A different colour alone is not enough: the inactive strip has to be the lighter of the two.
    QVERIFY(dimmed.lightness() > title.lightness());
}

// The program reads its setup only in startUp, its main window made; a TERM from then on
// ends it with 128 + 15 whether it comes before or after the window is shown, as the
// program checks for one only after show: the start-up ran through without failing. The
// program runs from a folder of its own, so that no other suite's program opens the same
// setup file.
void TestApp::realProgramShowsItsWindowAndQuits()
{
    // The folder is made inside the build directory, which makes it likely that the executable can
    // be linked instead of copied, and it is removed at the end of the test.
    QTemporaryDir folder(QStringLiteral(TKW_BUILD_DIR "/program-XXXXXX"));
    QVERIFY(folder.isValid());
    const QString program = folder.filePath("tkwbench");
    // The program folder is the one the executable is started from: a hard link or a copy
    // here, not a symbolic link, which leads back to the build's folder.
    if (::link(TKW_EXECUTABLE, QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(TKW_EXECUTABLE, program));
    QFile setup(folder.filePath("TKWBENCH.INI"));
    QVERIFY(setup.open(QIODevice::WriteOnly));
    setup.write("\r\nC:\r\n 12632256 \r\n 2 \r\n"); // no reference file, grey, bars
    setup.close();
    QVERIFY(QDir(folder.path()).mkdir("WINDOWS"));
    // The watch is set before the program starts, so that its opening of the setup file cannot be
    // missed, and after the file was written, so that the test's own opening does not count.
    // IN_CLOEXEC keeps the handle out of the child process.
    const int notes = inotify_init1(IN_CLOEXEC);
    QVERIFY(notes >= 0);
    // A failed check returns from the test at once; the guard closes the handle on that way too.
    const auto closeNotes = qScopeGuard([notes] { ::close(notes); });
    QVERIFY(inotify_add_watch(notes, QFile::encodeName(folder.filePath("TKWBENCH.INI")).constData(),
                              IN_OPEN) >= 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(program, QStringList());
    QVERIFY(child.waitForStarted());
    pollfd opened = {notes, POLLIN, 0};
    // Waits up to 30 seconds. A result of 1 means the file was opened, 0 that the time ran out.
    QVERIFY2(::poll(&opened, 1, 30000) == 1, "the setup file was never opened");
    // Sends SIGTERM right after the setup file is opened, which may be before the window is up.
    child.terminate();
    QVERIFY(child.waitForFinished(30000));
    // A process killed by the signal itself would count as a crash. A normal exit with code 143 =
    // 128 + 15 shows that the program took the signal and ended on its own.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 128 + SIGTERM, child.readAllStandardError().constData());
}

void TestApp::ownFontsWhateverTheDesktopFont_data()
{
    QTest::addColumn<double>("pointSize");
    QTest::newRow("8 pt") << 8.0;
    QTest::newRow("11 pt") << 11.0;
    QTest::newRow("14 pt") << 14.0;
}

// A desktop font of any size, also one the theme sets for menus alone: the menu bar shows
// its seven titles whole and the colour dialog's labels are not cut.
void TestApp::ownFontsWhateverTheDesktopFont()
{
    QFETCH(double, pointSize);
    // The font belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QFont before = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSizeF(pointSize);
    QApplication::setFont(desktop);
    // The general font is set first, because setting it drops the fonts given to single classes.
    // The menu bar's own font is what a theme would add, and useProgramFonts has to override both.
    QApplication::setFont(desktop, "QMenuBar");
    useProgramFonts();

    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    const QList<QAction *> titles = app.menuBar()->actions();
    QCOMPARE(titles.size(), 7);
    // A title that does not fit has no place inside the bar, so checking its rectangle shows
    // whether it can be seen whole.
    for (QAction *title : titles) {
        QVERIFY2(app.menuBar()->rect().contains(app.menuBar()->actionGeometry(title)),
                 qPrintable(title->text()));
    }
    // Qt's own button for the titles that do not fit. The bar may not have made it at all, so both
    // a missing and a hidden one are right.
    QWidget *more = app.menuBar()->findChild<QWidget *>("qt_menubar_ext_button");
    QVERIFY(!more || !more->isVisible());

    KleurSet dialog(&app);
    dialog.prepareOpening(palette16(7));
    // A label without text has nothing to cut. For the others the text's width in the label's own
    // font must not exceed the room inside the label.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(label->text()));
    }
    QApplication::setFont(before);
}

// Pairs each committed PNG with what the program shows for it. The 48 pixel icon comes twice, once
// as a single image and once through the window icon, which has to pick the right size.
void TestApp::picturesAreTheCommittedOnes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QImage>("shown");

    QTest::newRow("logo") << "logo.png" << startupLogo().toImage();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString("icon %1").arg(size)))
            << QString("icon-%1.png").arg(size) << programIconImage(size);
    QTest::newRow("window icon, 48") << "icon-48.png" << programIcon().pixmap(48).toImage();
}

// The pictures the build puts into the program, pixel for pixel the PNG files committed.
void TestApp::picturesAreTheCommittedOnes()
{
    QFETCH(QString, file);
    QFETCH(QImage, shown);

    const QImage committed(TKW_TEST_DATA "/../../src/core/artwork/" + file);
    // Tells a file that is missing or cannot be read from a picture that differs.
    QVERIFY(!committed.isNull());
    QCOMPARE(shown.size(), committed.size());
    // Images of different pixel formats count as different even with the same colours, so both are
    // brought to one format first.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             committed.convertToFormat(QImage::Format_ARGB32));
}

// A label never takes its text for markup: names, notes, drive labels and folders are
// the user's, whatever they hold.
void TestApp::everyLabelShowsPlainText()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    const QList<QWidget *> windows{
        &app,
        &app.frmMenus(),
        &app.currentForm(),
        &app.referenceForm(),
        new Invoer(app.state(), app.currentForm(), &app),
        &app.fileForm(),
        new DriveSel(fake.fs, app.state().testDrive, app.state().readOnlyDrive, &app),
        new KleurSet(&app),
        new Viewer(fake.platform(), &app),
        new Form1(fake.platform(), &app),
        new Form2(0, &app),
        new Help_Frame(fake.platform().dialogs, &app),
        &app.testVideo()};
    for (QWidget *window : windows) {
        // Labels with a picture hold no text and are skipped. Qt's default is to guess from the
        // text whether it is markup, so each of the others must have plain text set; a new label
        // without it fails here under the name of its window.
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (label->pixmap().isNull())
                QVERIFY2(label->textFormat() == Qt::PlainText,
                         qPrintable(window->objectName() + "/" + label->objectName()));
        }
    }
}

// The names hold tags and an ampersand, which a box that takes markup would swallow or turn into
// formatting. The expected text is only the end of what the box shows.
void TestApp::boxesShowNamesAsText_data()
{
    QTest::addColumn<QString>("current"); // the current computer's name, from a file
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");

    // This message puts the computer's name in capitals, so the tags are expected in capitals as
    // well.
    QTest::newRow("Add Note refusal")
        << "Lab <b>2</b> & <i>Co</i>"
        << ""
        << "MNU_Info_Invoer"
        << "The information about computer 'LAB <B>2</B> & <I>CO</I>' has previous been input "
           "and cannot be changed!";
    QTest::newRow("current setup") << ""
                                   << "<img src=/tmp/x.png>"
                                   << "MNU_Opties_Bekijkinst"
                                   << "Loaded Reference Computer= <img src=/tmp/x.png>";
    QTest::newRow("save setup question")
        << ""
        << "Lab <b>2</b> & <i>Co</i>"
        << "MNU_Opties_BewaarInst"
        << "Loaded Reference Computer= Lab <b>2</b> & <i>Co</i>\n\nAre you shure to save "
           "current setup?";
}

// The real boxes, as the user sees them: a name that looks like markup is shown as typed.
void TestApp::boxesShowNamesAsText()
{
    QFETCH(QString, current);
    QFETCH(QString, reference);
    QFETCH(QString, item);
    QFETCH(QString, text);

    // An exit earlier in this process leaves the application quitting, which would end a
    // box's own event loop at once; a loop of the application's own clears it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // Ends as soon as the timer set above fires.
    QCoreApplication::exec();

    FakePlatform fake;
    QtDialogService dialogs;
    const Platform &faked = fake.platform();
    // Takes everything from the fake except the dialog service, which is the real one here, and
    // the command line, which is empty. Files still go to the fake's folders.
    Platform platform = {.dialogs = dialogs,
                         .clock = faked.clock,
                         .random = faked.random,
                         .fs = faked.fs,
                         .clipboard = faked.clipboard,
                         .printer = faked.printer,
                         .sound = faked.sound,
                         .system = faked.system,
                         .progress = faked.progress,
                         .programDir = faked.programDir,
                         .commandLine = QString(),
                         .runClocked = faked.runClocked};
    TKWBench app(platform);
    // The names are put straight into the results, without startUp or files, so that they reach
    // the boxes exactly as the row has them.
    app.results().computerName[CURRENT] = current;
    app.results().computerName[REFERENCE] = reference;
    app.state().resultsOnScreen = 1;
    // Set only in the row that names a current computer. Its item then refuses a note, and that
    // refusal is the box this row looks at.
    app.state().currentFromFile = current.isEmpty() ? 0 : 1;

    QStringList shown;
    QList<Qt::TextFormat> formats;
    // A real box runs an event loop of its own, so the menu item does not return until the box is
    // closed. The timer fires inside that loop every 10 ms and plays the user.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            formats << box->textFormat();
            // Turns the box down, as Escape would; the text and its format are noted before that,
            // while the box is still open.
            box->reject();
        }
    });
    answer.start(10);
    app.menuItem(item)->trigger();
    answer.stop();

    // Exactly one box: none would mean that the item stayed silent, and a second that the refusal
    // was not taken as the end.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().endsWith(text), qPrintable(shown.first()));
    QCOMPARE(formats.first(), Qt::PlainText);
    // The question about saving was turned down, so no setup file may have been written. The other
    // rows do not save either.
    QVERIFY(!QFile::exists(fake.hostPath("C:\\TKW\\TKWBENCH.INI")));
}

// Makes the main function with its application object. The class is declared in this source file,
// so the code moc generates for it has to be included here.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
