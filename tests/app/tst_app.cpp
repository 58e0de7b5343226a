#include "app/menucommands.h"
#include "app/menumap.h"
#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "core/readonlydrive.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "output/fileform.h"
#include "platform/displaysession.h"
#include "platform/drawingsurface.h"
#include "platform/testing/fakeplatform.h"
#include "platform/windowframe.h"
#include "sysinfo/frmmenus.h"
#include "tools/form1.h"
#include "tools/form2.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <QSignalSpy>
#include <QTest>
#include <csignal>

#include <sys/stat.h>

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void startUpWithoutSetupFile();
    void startUpProbesTheLastDrive();
    void commandLineFileWithItsFolder_data();
    void commandLineFileWithItsFolder();
    void findReadOnlyDrive_data();
    void findReadOnlyDrive();
    void startUpWritesOnNoDrive();
    void menuBarMatchesTheMap();
    void shortcutsReachTheirCommands_data();
    void shortcutsReachTheirCommands();
    void graphItemsTickAndRedrawOnlyWithResults();
    void clickOrKeyStopsBurnIn();
    void separatorsStartNothing();
    void everyMenuItemDoesSomething_data();
    void everyMenuItemDoesSomething();
    void menuAndCommandsMatch();
    void exitHidesTheWindow();
    void windowOutsideIsTheDesignedSize();
    void windowsWithoutControlBox_data();
    void windowsWithoutControlBox();
    void realProgramShowsItsWindowAndQuits();
    void ownFontsWhateverTheDesktopFont_data();
    void ownFontsWhateverTheDesktopFont();
};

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
    QCOMPARE(app.menuItem("MNU_Benchselectie(3)")->text(), QString("&Diskdrive C:"));
    QCOMPARE(app.state().benchmarkDir, QString("C:\\TKW"));
    QCOMPARE(app.platform().fs.currentDirectory(), QString("C:\\TKW"));
    QVERIFY(app.results().computerName[REFERENCE].isEmpty());
    QVERIFY(!app.picture1().isHidden());
}

void TestApp::startUpProbesTheLastDrive()
{
    FakePlatform fake(QStringLiteral("CDE"));
    fake.fs.setDriveFlags('E', true, false);
    TKWBench app(fake.platform());
    app.startUp();
    QCOMPARE(app.state().readOnlyDrive, QString("E:"));
}

void TestApp::commandLineFileWithItsFolder_data()
{
    QTest::addColumn<QString>("commandLine"); // %D stands for D:'s host root
    QTest::addColumn<QString>("benchmarkDir");

    QTest::newRow("plain name in the program folder") << "tkw.tkw"
                                                      << "C:\\TKW";
    QTest::newRow("DOS path") << "d:\\data\\tkw.tkw"
                              << "D:\\DATA";
    QTest::newRow("host path from a desktop") << "%D/DATA/tkw.tkw"
                                              << "D:\\DATA";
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
    fake.platform().commandLine = commandLine.replace("%D", fake.drives.root('D'));
    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().loadFailed, 0);
    QCOMPARE(app.state().benchmarkDir, benchmarkDir);
    QCOMPARE(app.results().cpu[CURRENT], 400.0);
    QCOMPARE(app.results().computerName[CURRENT], QString("My PC"));
    QCOMPARE(app.state().currentLoaded, 1);
    QCOMPARE(fake.dialogs.sentKeys, QList<QKeySequence>{QKeySequence(Qt::Key_F5)});
}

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

void TestApp::findReadOnlyDrive()
{
    QFETCH(QString, readOnlyLetters);
    QFETCH(QString, expected);

    FakePlatform fake(QStringLiteral("CD"));
    for (QChar letter : readOnlyLetters)
        fake.fs.setDriveFlags(letter, true, false);
    // Three entries reach E:, which does not exist.
    QCOMPARE(::findReadOnlyDrive(fake.fs, 3), expected);
    QVERIFY(!QFile::exists(fake.drives.root('C') + "/-c-d-r-m.300"));
    QVERIFY(!QFile::exists(fake.drives.root('D') + "/-c-d-r-m.300"));
}

// The read-only mount of the drive table is found from the table alone: a marker name
// planted as a link, or left as a file, stays as it is, and no drive's root changes.
void TestApp::startUpWritesOnNoDrive()
{
    FakePlatform fake(QStringLiteral("CDE"));
    const QString c = fake.drives.root('C');
    const QString d = fake.drives.root('D');
    const QString e = fake.drives.root('E');
    const QByteArray mountInfo = "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                 "40 22 8:17 / " +
                                 QFile::encodeName(d) +
                                 " ro,relatime - iso9660 /dev/sr0 ro\n"
                                 "41 22 8:33 / " +
                                 QFile::encodeName(e) + " rw,relatime - vfat /dev/sdc1 rw\n";
    fake.fs = DosFileSystem(DosFileSystem::drivesFromMountInfo(mountInfo, c));
    QCOMPARE(fake.fs.drives().size(), 4); // C:, D:, E: and Z:, the root
    fake.writeHostFile("C:\\PRECIOUS.TXT", "precious");
    QVERIFY(QFile::link(c + "/PRECIOUS.TXT", c + "/-c-d-r-m.300"));
    fake.writeHostFile("E:\\-c-d-r-m.300", "keep");
    const auto changed = [](const QString &dir) {
        struct stat st;
        ::stat(QFile::encodeName(dir).constData(), &st);
        return QString("%1.%2").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
    };
    const QStringList before = {changed(c), changed(d), changed(e)};
    QTest::qSleep(20);

    TKWBench app(fake.platform());
    app.startUp();

    QCOMPARE(app.state().readOnlyDrive, QString("D:"));
    QCOMPARE((QStringList{changed(c), changed(d), changed(e)}), before);
    QVERIFY(QFileInfo(c + "/-c-d-r-m.300").isSymLink());
    QFile precious(c + "/PRECIOUS.TXT");
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("precious"));
    QFile marker(e + "/-c-d-r-m.300");
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray("keep"));
    QVERIFY(!QFile::exists(d + "/-c-d-r-m.300"));
}

void TestApp::menuBarMatchesTheMap()
{
    // caption | name | shortcut | checked; a title row starts with "#".
    const QStringList expected = {
        "#&File|MNU_FileMenu",
        "&Load...|MNU_File_Open||",
        "Load &Reference...|MNU_File_Ref||",
        "&Save...|MNU_File_Save||",
        "-|MNU_Separator1||",
        "Save as B&MP...|MNU_File_BMP||",
        "-|MNU_Separator10||",
        "&Copy to Clipboard|MNU_File_Link||",
        "-|MNU_Separator2||",
        "&Print Benchmark|MNU_File_Print||",
        "-|MNU_Separator3||",
        "&Exit|MNU_File_Exit||",
        "#&Run Benchmark|MNU_Bench",
        "&All|MNU_Benchselectie(0)|Ctrl+A|",
        "-|MNU_Benchselectie(1)||",
        "Only &CPU|MNU_Benchselectie(2)|Ctrl+C|",
        "&Diskdrive C:|MNU_Benchselectie(3)|Ctrl+D|",
        "Only &Video|MNU_Benchselectie(4)|Ctrl+V|",
        "-|MNU_Benchselectie(5)||",
        "Con&tinuous...|MNU_Benchselectie(6)||",
        "#&Info|MNU_Info",
        "&System Info|MNU_Info_Win||",
        "-|niks||",
        "&Current Computer Form|MNU_Info_Huidig|F5|",
        "&Reference Computer Form|MNU_Info_Referentie|F6|",
        "-|MNU_Separator4||",
        "&Add Note to Computer Form...|MNU_Info_Invoer||",
        "#&Options|MNU_Opties",
        "&Other TestDrive...|MNU_Opties_AndereDrive|Ctrl+O|",
        "-|MNU_Separator7||",
        "&ScreenColor...|MNU_Opties_KleurScherm||",
        "-|MNU_Separator8||",
        "&Vertical Graph|MNU_Opties_Blokgrafiek||checked",
        "&Horizontale Graph|MNU_Opties_Lijngrafiek||",
        "-|Menu_Separator9||",
        "&Show current Setup|MNU_Opties_Bekijkinst||",
        "&Save Setup...|MNU_Opties_BewaarInst||",
        "#&View Configuration|View_config",
        "&Config.sys|Config_Sys||",
        "&Autoexec.bat|Autoexec_Bat||",
        "&System.ini|systemini||",
        "&Win.ini|winini||",
        "#&Test|mnubar(1)",
        "&Sounds|sounds||",
        "&Monitor|monitor||",
        "&Color|colortest||",
        "#&Help|MNU_HelpMenu",
        "&Index|MNU_Help_Index|F1|",
        "&Keyboard|MNU_Help_Keyboard(2)||",
        "How to use &Help|MNU_Help_Windows||",
        "-|MNU_Separator5||",
        "&What is a Benchmark?|MNU_Help_Inter||",
    };

    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    QStringList actual;
    for (QAction *titleAction : app.menuBar()->actions()) {
        actual << "#" + titleAction->text() + "|" + titleAction->objectName();
        for (QAction *a : titleAction->menu()->actions()) {
            const QString caption = a->isSeparator() ? QString("-") : a->text();
            actual << caption + "|" + a->objectName() + "|" +
                          a->shortcut().toString(QKeySequence::PortableText) + "|" +
                          (a->isChecked() ? "checked" : "");
        }
    }
    QCOMPARE(actual, expected);
}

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
    QSignalSpy spy(action, &QAction::triggered);
    app.show();
    QVERIFY(QTest::qWaitForWindowActive(&app));
    QTest::keySequence(&app, key);
    QCOMPARE(spy.count(), 1);
}

void TestApp::graphItemsTickAndRedrawOnlyWithResults()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();

    app.menuItem("MNU_Opties_Lijngrafiek")->trigger();
    QCOMPARE(app.state().graphType, 3);
    QVERIFY(app.menuItem("MNU_Opties_Lijngrafiek")->isChecked());
    QVERIFY(!app.menuItem("MNU_Opties_Blokgrafiek")->isChecked());
    QCOMPARE(app.state().resultsOnScreen, 0);

    // The checked item chosen again stays checked.
    app.menuItem("MNU_Opties_Lijngrafiek")->trigger();
    QVERIFY(app.menuItem("MNU_Opties_Lijngrafiek")->isChecked());

    app.state().currentLoaded = 1;
    app.menuItem("MNU_Opties_Blokgrafiek")->trigger();
    QCOMPARE(app.state().graphType, 2);
    QVERIFY(app.menuItem("MNU_Opties_Blokgrafiek")->isChecked());
    QVERIFY(!app.menuItem("MNU_Opties_Lijngrafiek")->isChecked());
    QCOMPARE(app.state().resultsOnScreen, 1);
}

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

    app.state().burnInActive = 1;
    QTest::keyClick(&app.surface(), Qt::Key_Q);
    QCOMPARE(app.state().burnInActive, 0.0);
}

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
    for (const MenuEntry &entry : menuMap()) {
        if (!entry.isTitle && entry.caption != "-" && entry.name != "MNU_File_Exit")
            QTest::newRow(qPrintable(entry.name)) << entry.name;
    }
}

// Each command answers the user: a box, a question, a window, a drawing or a changed mark.
void TestApp::everyMenuItemDoesSomething()
{
    QFETCH(QString, item);

    FakePlatform fake;
    fake.clock.setStep(0.05);
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    const auto visibleWindows = [] {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += w->isVisible() ? 1 : 0;
        return count;
    };
    if (item == "MNU_Opties_Blokgrafiek")
        app.setGraphType(3); // so that choosing it changes the marks
    const int windowsBefore = visibleWindows();
    const QImage pictureBefore = app.surface().picture();
    const bool checkedBefore = app.menuItem(item)->isChecked();
    fake.dialogs.answers.enqueue(MsgAnswer::Cancel);

    app.menuItem(item)->trigger();
    QCoreApplication::processEvents();

    const bool answered = !fake.dialogs.boxes.isEmpty() || !fake.dialogs.inputPrompts.isEmpty() ||
                          fake.dialogs.modalShows > 0 || visibleWindows() > windowsBefore ||
                          app.surface().picture() != pictureBefore ||
                          app.menuItem(item)->isChecked() != checkedBefore ||
                          fake.sound.deviceQueries > 0;
    QVERIFY2(answered, qPrintable(item));
}

// Every item of the menu has exactly one command, and every command an item.
void TestApp::menuAndCommandsMatch()
{
    QCOMPARE(menuWiringFaults(), QStringList());
}

void TestApp::exitHidesTheWindow()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    app.menuItem("MNU_File_Exit")->trigger();
    QVERIFY(!app.isVisible());
}

void TestApp::windowOutsideIsTheDesignedSize()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));

    // 855, 1755, 7935 x 4395 twips at 96 dpi, around the offscreen platform's frame.
    QCOMPARE(app.frameGeometry(), QRect(57, 117, 529, 293));
    QVERIFY(app.size().width() < 529);
}

void TestApp::windowsWithoutControlBox_data()
{
    QTest::addColumn<bool>("caption");
    // _MOTIF_WM_HINTS: flags (functions and decorations), functions (move only),
    // decorations (border only, or nothing), input mode, status.
    QTest::addColumn<QList<quint32>>("motifHints");

    const QList<quint32> captionOnly = {0x3, 0x4, 0x2, 0, 0};
    QTest::newRow("Test_Video") << true << captionOnly;
    QTest::newRow("FileForm") << true << captionOnly;
    QTest::newRow("frmMenus") << true << captionOnly;
    QTest::newRow("DriveSel") << true << captionOnly;
    QTest::newRow("Form1") << true << captionOnly;
    QTest::newRow("Form2") << false << QList<quint32>{0x3, 0x4, 0, 0, 0};
}

void TestApp::windowsWithoutControlBox()
{
    QFETCH(bool, caption);
    QFETCH(QList<quint32>, motifHints);

    FakePlatform fake;
    TKWBench app(fake.platform());
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *window = nullptr;
    if (name == "Test_Video")
        window = &app.testVideo();
    else if (name == "FileForm")
        window = &app.fileForm();
    else if (name == "frmMenus")
        window = &app.frmMenus();
    else if (name == "DriveSel")
        window = new DriveSel(app.context());
    else if (name == "Form1")
        window = new Form1(fake.platform(), &app);
    else
        window = new Form2(0, &app);
    QCOMPARE(window->objectName(), name);

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(window->isWindow());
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
    QCOMPARE(strip->geometry(), QRect(0, 0, window->width(), height));
    QVERIFY(strip->fontMetrics().horizontalAdvance(window->windowTitle()) < strip->width());
    // frmMenus is sized from its outside, which stays.
    const bool outerSized = name == "frmMenus";
    QCOMPARE(window->size(), before + QSize(0, outerSized ? 0 : height));
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        const QString child = place.key()->objectName();
        QVERIFY2(place.key()->pos() == place.value().topLeft() + QPoint(0, height),
                 qPrintable(child));
        if (!outerSized)
            QVERIFY2(place.key()->size() == place.value().size(), qPrintable(child));
    }
}

void TestApp::realProgramShowsItsWindowAndQuits()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(TKW_EXECUTABLE, QStringList());
    QVERIFY(program.waitForStarted());
    // Still running once the event loop had time to come up: it started without failing.
    QVERIFY2(!program.waitForFinished(1500), program.readAllStandardError().constData());
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + SIGTERM);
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
    const QFont before = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSizeF(pointSize);
    QApplication::setFont(desktop);
    QApplication::setFont(desktop, "QMenuBar");
    useProgramFonts();

    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    const QList<QAction *> titles = app.menuBar()->actions();
    QCOMPARE(titles.size(), 7);
    for (QAction *title : titles) {
        QVERIFY2(app.menuBar()->rect().contains(app.menuBar()->actionGeometry(title)),
                 qPrintable(title->text()));
    }
    QWidget *more = app.menuBar()->findChild<QWidget *>("qt_menubar_ext_button");
    QVERIFY(!more || !more->isVisible());

    KleurSet dialog(&app);
    dialog.prepareOpening(palette16(7));
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(label->text()));
    }
    QApplication::setFont(before);
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
