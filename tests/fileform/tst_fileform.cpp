/*
 * Tests the file dialog: how it takes typed names, patterns and paths, how its file, directory and
 * drive lists follow each other, and what it leaves for its caller. Each test starts from a Bench,
 * which lays out files on fake drives and starts the application. Tests then call the form
 * directly, click on its widgets, or queue a script that runs when the form is shown modally. The
 * directory shown, the lists and the current directory of the fake file system have to move
 * together, or stay together when a change is refused. The accepted name stays in the name box and
 * its directory goes to benchmarkDir.
 */
#include "common/testrun.h"
#include "output/fileform.h"
#include "platform/dos/doserror.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/fileformlists.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// C:\TKW (the program directory, current at start) with two benchmark files and a
// text file, a subdirectory C:\TKW\DATA, and D:\DATA holding OLD.TKW.
struct Bench : TestRun<>
{
    // The files are in place before start(), so whatever the application reads at start-up finds
    // them. The tests count on exactly two .TKW files in C:\TKW and none in the root of C:.
    Bench()
    {
        fake.writeHostFile("C:\\TKW\\BENCH.TKW", "TKW Benchmark 3.0\r\n");
        fake.writeHostFile("C:\\TKW\\ALPHA.TKW", "TKW Benchmark 3.0\r\n");
        fake.writeHostFile("C:\\TKW\\README.TXT", "text\r\n");
        // DATA gets no files, so the directory has to be made on its own.
        QDir().mkpath(fake.hostPath("C:\\TKW\\DATA"));
        fake.writeHostFile("D:\\DATA\\OLD.TKW", "TKW Benchmark 3.0\r\n");
        start();
    }

    FileForm &form() { return app.fileForm(); }
    // These helpers look the widgets up by object name at each call, so renaming a widget in the
    // form breaks the tests here.
    QLineEdit *nameBox() { return form().findChild<QLineEdit *>("TXT_TextBox"); }
    FileList *files() { return form().findChild<FileList *>("FIL_Files"); }
    DirList *dirs() { return form().findChild<DirList *>("DIR_Dirs"); }
    DriveList *drives() { return form().findChild<DriveList *>("DRV_Drives"); }
    QPushButton *button(const char *name) { return form().findChild<QPushButton *>(name); }

    QStringList fileNames() { return files()->names(); }
};

// Finds the first row whose text matches after trimming, since directory entries may be indented.
// The match is case-sensitive and the lists show lower case, so "data" is found and "DATA" is not.
// Without a match the index is invalid, which callers have to check.
QModelIndex entry(QAbstractItemView *list, const QString &text)
{
    QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->index(i, 0).data().toString().trimmed() == text)
            return model->index(i, 0);
    }
    return QModelIndex();
}

// The form must be shown first, so that the list is laid out and the entry has a place to click
// on. A missing entry fails the test but returns only from this helper.
void clickEntry(QAbstractItemView *list, const QString &text, bool twice = false)
{
    const QModelIndex item = entry(list, text);
    QVERIFY2(item.isValid(), qPrintable(text));
    // Worked out before the first click, so the double-click lands on the same spot even if the
    // first click changed something in the list.
    const QPoint at = list->visualRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestFileForm : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithTheProgramDirectory();
    void typedTexts_data();
    void typedTexts();
    void okAcceptsAndPublishesTheDirectory_data();
    void okAcceptsAndPublishesTheDirectory();
    void refusedNameKeepsTheDialogOpen();
    void okAfterClickingADirectoryOpensIt();
    void doubleClickOpensADirectory();
    void fileListClickAndDoubleClick();
    void fileListFollowsTheFolder();
    void leavingWithoutAName_data();
    void leavingWithoutAName();
    void worksUnderExec();
    void keepsDirectoryAndPatternBetweenUses();
    void driveListChangesDrive();
    void notReadyDriveInTheDriveList_data();
    void notReadyDriveInTheDriveList();
    void crdResetsThePattern_data();
    void crdResetsThePattern();
    void longDirectoryIsShortenedAtItsStart();
};

// Before any input the name box holds the pattern itself, and README.TXT is left out of the file
// list by that pattern. Lists show names in lower case, while the directory label keeps upper
// case.
void TestFileForm::loadsWithTheProgramDirectory()
{
    Bench b;
    QCOMPARE(b.form().windowTitle(), QString("Open File "));
    QCOMPARE(b.form().nameText(), QString("*.TKW"));
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\TKW"));
    // 0 means that no list or text has been used yet. Other tests expect 1 after the name box or
    // the file list was used, and 2 after a click in the directory list.
    QCOMPARE(b.form().lastFocus(), 0);
    QCOMPARE(b.fileNames(), QStringList({"alpha.tkw", "bench.tkw"}));
    QCOMPARE(b.drives()->itemText(0), QString("c: [DRIVE_C]"));
    QCOMPARE(b.drives()->itemText(1), QString("d: [DRIVE_D]"));
    QCOMPARE(b.drives()->currentIndex(), 0);
    QStringList dirEntries;
    for (int i = 0; i < b.dirs()->count(); ++i)
        dirEntries << b.dirs()->item(i)->text().trimmed();
    QCOMPARE(dirEntries, QStringList({"c:\\", "tkw", "data", "windows"}));
}

// Each row gives one typed text and everything that may change because of it. When the text is
// accepted, name is the file name; otherwise the name box goes back to showing the pattern in
// force.
void TestFileForm::typedTexts_data()
{
    QTest::addColumn<QString>("before"); // typed first, when not empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("dirLabel");
    QTest::addColumn<QString>("currentDir");
    QTest::addColumn<QString>("boxText"); // empty: no message
    QTest::addColumn<QString>("boxTitle");

    const QString none;
    // A name without an extension gets ".TKW" in capitals, while a name typed with one is put in
    // lower case as a whole, as the next row shows.
    QTest::newRow("plain name gets .TKW") << none << "bench" << true << "bench.TKW"
                                          << "*.TKW"
                                          << "C:\\TKW"
                                          << "C:\\TKW" << none << none;
    QTest::newRow("name with extension in lower case") << none << "Bench.Tkw" << true << "bench.tkw"
                                                       << "*.TKW"
                                                       << "C:\\TKW"
                                                       << "C:\\TKW" << none << none;
    // Eight characters, the dot and three for the extension make 12, the longest that is accepted.
    // No such file exists on the drive, so acceptance does not depend on the file being there.
    QTest::newRow("8.3 name of 12 characters") << none << "abcdefgh.tkw" << true << "abcdefgh.tkw"
                                               << "*.TKW"
                                               << "C:\\TKW"
                                               << "C:\\TKW" << none << none;
    QTest::newRow("pattern") << none << "*.*" << false << "*.*"
                             << "*.*"
                             << "C:\\TKW"
                             << "C:\\TKW" << none << none;
    QTest::newRow("directory name opens it") << none << "DATA" << false << "*.TKW"
                                             << "*.TKW"
                                             << "C:\\TKW\\DATA"
                                             << "C:\\TKW\\DATA" << none << none;
    QTest::newRow("parent directory") << none << ".." << false << "*.TKW"
                                      << "*.TKW"
                                      << "C:\\"
                                      << "C:\\" << none << none;
    // A drive letter on its own changes drive and is not taken as a file name. D: was not used
    // before, so its current directory is the root.
    QTest::newRow("other drive") << none << "d:" << false << "*.TKW"
                                 << "*.TKW"
                                 << "D:\\"
                                 << "D:\\" << none << none;
    // Each drive remembers its own current directory. Going to D: and back must therefore end in
    // C:\TKW and not in the root of C:.
    QTest::newRow("c: back to its current directory") << "d:"
                                                      << "c:" << false << "*.TKW"
                                                      << "*.TKW"
                                                      << "C:\\TKW"
                                                      << "C:\\TKW" << none << none;
    // The extension is added before the length is checked: "benchmark" has nine characters, and
    // the message names 'benchmark.TKW', which has 13.
    QTest::newRow("nine characters are too long") << none << "benchmark" << false << "*.TKW"
                                                  << "*.TKW"
                                                  << "C:\\TKW"
                                                  << "C:\\TKW"
                                                  << "Filename to long: 'benchmark.TKW'" << none;
    QTest::newRow("directory part missing") << none << "nodir\\x.tkw" << false << "*.TKW"
                                            << "*.TKW"
                                            << "C:\\TKW"
                                            << "C:\\TKW"
                                            << "Ongeldig path: 'nodir'"
                                            << "TKW Benchmark";
    // The message names the directory part without the drive: "c:\nodir\x.tkw" is reported as
    // '\nodir'. A refused path leaves both the drive and the directory as they were.
    QTest::newRow("rooted directory part missing") << none << "c:\\nodir\\x.tkw" << false << "*.TKW"
                                                   << "*.TKW"
                                                   << "C:\\TKW"
                                                   << "C:\\TKW"
                                                   << "Ongeldig path: '\\nodir'"
                                                   << "TKW Benchmark";
    // A drive that does not exist is reported with the text of DOS error 68 under another title
    // than a wrong path gets.
    QTest::newRow("unknown drive") << none << "q:bench" << false << "*.TKW"
                                   << "*.TKW"
                                   << "C:\\TKW"
                                   << "C:\\TKW" << DosError::text(68) << "Disk Error";
    QTest::newRow("full path on another drive") << none << "d:\\data\\old.tkw" << true << "old.tkw"
                                                << "*.TKW"
                                                << "D:\\DATA"
                                                << "D:\\DATA" << none << none;
    QTest::newRow("file in the root") << none << "\\root.tkw" << true << "root.tkw"
                                      << "*.TKW"
                                      << "C:\\"
                                      << "C:\\" << none << none;
    // The path part is opened and the rest becomes the new pattern, in the case it was typed. That
    // is why the pattern here is "*.tkw" and not "*.TKW".
    QTest::newRow("path with a pattern") << none << "d:\\data\\*.tkw" << false << "*.tkw"
                                         << "*.tkw"
                                         << "D:\\DATA"
                                         << "D:\\DATA" << none << none;
    // The directory is valid and only the name after it is refused. The dialog must then undo the
    // move to D:\DATA as well, so that a refused text changes nothing.
    QTest::newRow("path with a name too long returns to the start")
        << none << "d:\\data\\longername" << false << "*.TKW"
        << "*.TKW"
        << "C:\\TKW"
        << "C:\\TKW"
        << "Filename to long: 'longername.TKW'" << none;
    // An empty text is no error: the box fills with the pattern again, no message appears and the
    // dialog does not accept.
    QTest::newRow("empty text") << none << "" << false << "*.TKW"
                                << "*.TKW"
                                << "C:\\TKW"
                                << "C:\\TKW" << none << none;
}

void TestFileForm::typedTexts()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    Bench b;
    // The first text is only there to set the scene, so it must be one that changes place without
    // being accepted as a file name.
    if (!before.isEmpty())
        QVERIFY(!b.form().processDialogPath(before));

    // processDialogPath() returns true only for a text that ends the dialog with a file name.
    // Opening a directory, changing the pattern and refusing a name all return false.
    QTEST(b.form().processDialogPath(typed), "accepted");
    QTEST(b.form().nameText(), "name");
    QTEST(b.files()->pattern(), "pattern");
    QTEST(b.form().currentDirLabel(), "dirLabel");
    QTEST(b.fake.fs.currentDirectory(), "currentDir");
    // An empty boxText stands for no message at all, and boxTitle is then not looked at. Otherwise
    // exactly one message box must have appeared, without an icon and with only an OK button.
    QFETCH(QString, boxText);
    if (boxText.isEmpty()) {
        QVERIFY(b.fake.dialogs.boxes.isEmpty());
    } else {
        QCOMPARE(b.fake.dialogs.boxes.size(), 1);
        QCOMPARE(b.fake.dialogs.boxes.at(0).text, boxText);
        QTEST(b.fake.dialogs.boxes.at(0).title, "boxTitle");
        QCOMPARE(b.fake.dialogs.boxes.at(0).icon, MsgIcon::None);
        QCOMPARE(b.fake.dialogs.boxes.at(0).buttons, MsgButtons::Ok);
    }
    // The list always shows the directory the process is in.
    QCOMPARE(b.dirs()->path(), b.fake.fs.currentDirectory());
    QCOMPARE(b.files()->path(), b.dirs()->path());
}

void TestFileForm::okAcceptsAndPublishesTheDirectory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("benchmarkDir");

    QTest::newRow("name") << "bench"
                          << "bench.TKW"
                          << "C:\\TKW";
    QTest::newRow("full path") << "d:\\data\\old.tkw"
                               << "old.tkw"
                               << "D:\\DATA";
}

// OK on a good name closes the dialog, leaves the bare name in the box and puts its directory in
// benchmarkDir. The final check joins the two again and must find the file, although "bench.TKW"
// was written to the drive as "BENCH.TKW".
void TestFileForm::okAcceptsAndPublishesTheDirectory()
{
    QFETCH(QString, typed);
    Bench b;
    // Cleared first, so that the value checked below can only come from this showing.
    b.app.state().benchmarkDir.clear();
    // The caller sets its own title before showing the form; neither showing nor accepting may put
    // the default one back.
    b.form().setWindowTitle("Load Benchmark file");
    b.fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText(typed);
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
        QVERIFY(!dialog->isVisible());
    });
    b.fake.platform().dialogs.showModal(&b.form());

    QVERIFY(b.form().fileDialogConfirmed());
    QTEST(b.form().nameText(), "name");
    QTEST(b.app.state().benchmarkDir, "benchmarkDir");
    QCOMPARE(b.form().windowTitle(), QString("Load Benchmark file"));
    // The caller finds the file where the dialog says it is.
    QVERIFY(b.fake.fs.fileExists(b.app.state().benchmarkDir + "\\" + b.form().nameText()));
}

// Two texts that do not end the dialog: a name that is too long, which gives a message, and a
// pattern, which gives none but widens the file list.
void TestFileForm::refusedNameKeepsTheDialogOpen()
{
    Bench b;
    b.fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("benchmark");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
        QVERIFY(dialog->isVisible());
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("*.*");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
        QVERIFY(dialog->isVisible());
    });
    b.fake.platform().dialogs.showModal(&b.form());

    // One message for two presses of OK: the pattern was taken without complaint.
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fileNames(), QStringList({"alpha.tkw", "bench.tkw", "readme.txt"}));
    // The script left the dialog open, so the fake closed it: a cancel.
    QVERIFY(!b.form().fileDialogConfirmed());
}

// What OK does depends on the widget used last. After a click in the directory list it opens the
// selected directory and ignores the name box.
void TestFileForm::okAfterClickingADirectoryOpensIt()
{
    Bench b;
    b.form().show();
    clickEntry(b.dirs(), "data");
    // A single click only selects. The label still shows C:\TKW, and nothing moves until OK or a
    // double-click.
    QCOMPARE(b.form().lastFocus(), 2);
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\TKW"));

    b.button("BTN_Ok")->click();
    QVERIFY(b.form().isVisible());
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\TKW\\DATA"));
    QCOMPARE(b.fake.fs.currentDirectory(), QString("C:\\TKW\\DATA"));
    // benchmarkDir is already updated here, though the dialog is still open and no name has been
    // accepted.
    QCOMPARE(b.app.state().benchmarkDir, QString("C:\\TKW\\DATA"));
    // If this stayed at 2, the next OK would act on the directory list again and the name typed
    // below would be passed over.
    QVERIFY(b.form().lastFocus() != 2);

    // The next "&OK" works on the name box again.
    b.nameBox()->setText("new");
    b.button("BTN_Ok")->click();
    QVERIFY(!b.form().isVisible());
    QCOMPARE(b.form().nameText(), QString("new.TKW"));
    QCOMPARE(b.app.state().benchmarkDir, QString("C:\\TKW\\DATA"));
}

void TestFileForm::doubleClickOpensADirectory()
{
    Bench b;
    b.form().show();
    // The root stands first in the directory list as "c:\", so this goes up one level from C:\TKW.
    clickEntry(b.dirs(), "c:\\", true);
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\"));
    QCOMPARE(b.fake.fs.currentDirectory(), QString("C:\\"));
    // The root of C: holds no .TKW file, so an empty list proves that it was read again for the
    // new directory.
    QVERIFY(b.fileNames().isEmpty());
    QVERIFY(b.form().isVisible());
}

void TestFileForm::fileListClickAndDoubleClick()
{
    Bench b;
    b.form().show();
    // One click copies the entry into the name box and leaves the dialog open. The double-click
    // further down does the same and then acts as OK.
    clickEntry(b.files(), "alpha.tkw");
    QCOMPARE(b.form().nameText(), QString("alpha.tkw"));
    QCOMPARE(b.form().lastFocus(), 1);
    QVERIFY(b.form().isVisible());

    clickEntry(b.files(), "bench.tkw", true);
    QCOMPARE(b.form().nameText(), QString("bench.tkw"));
    QVERIFY(!b.form().isVisible());
    QVERIFY(b.form().fileDialogConfirmed());
    QCOMPARE(b.app.state().benchmarkDir, QString("C:\\TKW"));
}

// Each opening shows the folder as it is now, whatever another program did to it.
void TestFileForm::fileListFollowsTheFolder()
{
    Bench b;
    b.fake.writeHostFile("C:\\TKW\\Middle.Tkw", "TKW Benchmark 3.0\r\n");
    // The file was written as "Middle.Tkw" but is listed in lower case, and it sorts between the
    // others by that form.
    b.form().refreshFileList();
    QCOMPARE(b.fileNames(), QStringList({"alpha.tkw", "bench.tkw", "middle.tkw"}));
    QVERIFY(QFile::remove(b.fake.hostPath("C:\\TKW\\ALPHA.TKW")));
    b.form().refreshFileList();
    QCOMPARE(b.fileNames(), QStringList({"bench.tkw", "middle.tkw"}));
    // Refreshing without a change must neither drop entries nor add them a second time.
    b.form().refreshFileList();
    QCOMPARE(b.fileNames(), QStringList({"bench.tkw", "middle.tkw"}));
    // After the rename there are still two files, so noticing it takes more than comparing counts.
    // The new name also has to move to the front of the list.
    QVERIFY(
        QFile::rename(b.fake.hostPath("C:\\TKW\\Middle.Tkw"), b.fake.hostPath("C:\\TKW\\AAA.TKW")));
    b.form().refreshFileList();
    QCOMPARE(b.fileNames(), QStringList({"aaa.tkw", "bench.tkw"}));
}

void TestFileForm::leavingWithoutAName_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Exit button") << 0;
    QTest::newRow("Escape key") << 1;
    QTest::newRow("close request") << 2;
}

// A valid name is typed first, so all three ways out must ignore it. No message may appear either,
// as the text is not processed on leaving.
void TestFileForm::leavingWithoutAName()
{
    QFETCH(int, how);
    Bench b;
    b.fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>("TXT_TextBox");
        name->setText("bench");
        // The close request is answered with false although the dialog is hidden afterwards: the
        // form refuses the close event and leaves in its own way.
        if (how == 0)
            dialog->findChild<QPushButton *>("BTN_Cancel")->click();
        else if (how == 1)
            QTest::keyClick(name, Qt::Key_Escape);
        else
            QVERIFY(!dialog->close());
        QVERIFY(!dialog->isVisible());
    });
    b.fake.platform().dialogs.showModal(&b.form());

    QCOMPARE(b.app.state().dialogCancelled, 1);
    // fileDialogConfirmed() both answers and resets: this call sees the cancel, returns false and
    // sets dialogCancelled back to 0, so a second call returns true. A caller should ask once per
    // showing, and the order of these checks matters.
    QVERIFY(!b.form().fileDialogConfirmed());
    QCOMPARE(b.app.state().dialogCancelled, 0);
    QVERIFY(b.form().fileDialogConfirmed());
    QVERIFY(b.fake.dialogs.boxes.isEmpty());
}

// Runs the form in a real QDialog::exec() loop instead of the fake's showModal(), so closing must
// also end that loop.
void TestFileForm::worksUnderExec()
{
    Bench b;
    // exec() does not return until the dialog closes, so the input is queued beforehand; the zero
    // timer fires once the loop runs.
    QTimer::singleShot(0, &b.form(), [&] {
        b.nameBox()->setText("bench");
        b.button("BTN_Ok")->click();
    });
    b.form().exec();
    QVERIFY(!b.form().isVisible());
    QVERIFY(b.form().fileDialogConfirmed());

    QTimer::singleShot(0, &b.form(), [&] { QTest::keyClick(b.nameBox(), Qt::Key_Escape); });
    b.form().exec();
    QVERIFY(!b.form().isVisible());
    QVERIFY(!b.form().fileDialogConfirmed());
}

void TestFileForm::keepsDirectoryAndPatternBetweenUses()
{
    Bench b;
    // OK on a path with a pattern opens D:\DATA and keeps the dialog open, which is why the script
    // can still press Cancel. Cancelling does not undo the new directory or pattern.
    b.fake.dialogs.modalScripts.enqueue([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("d:\\data\\*.tkw");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
        dialog->findChild<QPushButton *>("BTN_Cancel")->click();
    });
    b.fake.platform().dialogs.showModal(&b.form());
    // This call also resets the cancel flag, so the later check is about the second showing only.
    QVERIFY(!b.form().fileDialogConfirmed());

    QString label;
    QString pattern;
    b.fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        // Read before anything is typed in the second showing, so both values are what the first
        // one left.
        label = dialog->findChild<QLabel *>("LAB_CurrentDir")->text();
        pattern = dialog->findChild<FileList *>("FIL_Files")->pattern();
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("old");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    });
    b.fake.platform().dialogs.showModal(&b.form());
    QCOMPARE(label, QString("D:\\DATA"));
    QCOMPARE(pattern, QString("*.tkw"));
    QVERIFY(b.form().fileDialogConfirmed());
    QCOMPARE(b.app.state().benchmarkDir, QString("D:\\DATA"));
    // The added extension is ".TKW" in capitals, even though the pattern in force is "*.tkw".
    QCOMPARE(b.form().nameText(), QString("old.TKW"));
}

void TestFileForm::driveListChangesDrive()
{
    Bench b;
    b.form().show();
    b.drives()->setFocus();
    // Moving to the next entry by key is enough to change drive; no OK is needed. The directory
    // list, the label and the file system have to follow at once.
    QTest::keyClick(b.drives(), Qt::Key_Down);
    QCOMPARE(b.fake.fs.currentDrive(), QChar('D'));
    QCOMPARE(b.form().currentDirLabel(), QString("D:\\"));
    QCOMPARE(b.dirs()->path(), QString("D:\\"));
    QVERIFY(entry(b.dirs(), "data").isValid());
    QVERIFY(b.fake.dialogs.boxes.isEmpty());

    // Back on C: the list returns to C:'s own current directory.
    QTest::keyClick(b.drives(), Qt::Key_Up);
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\TKW"));
}

// Two ways for D: to fail: flagged as not ready from the start, or readable at first and failing
// in the middle of its listing. Both must look the same to the user and leave no half-filled
// lists.
void TestFileForm::notReadyDriveInTheDriveList_data()
{
    QTest::addColumn<bool>("failsPartWay"); // else the drive is flagged not ready

    QTest::newRow("drive not ready") << false;
    // A network or FUSE drive that returns EIO in the middle of its listing.
    QTest::newRow("listing fails part way") << true;
}

void TestFileForm::notReadyDriveInTheDriveList()
{
    QFETCH(bool, failsPartWay);

    Bench b;
    // The fake is handed a pointer to this object, so it is taken away again with nullptr at the
    // end, before the object goes out of scope.
    FileFaults faults;
    faults.entriesBeforeListFault = 2; // "." and ".." read, the rest of D:\ not
    if (!failsPartWay)
        b.fake.fs.setDriveFlags('D', false, true);
    b.form().show();
    // The lists are recorded, and only then are the faults switched on, so the listings made while
    // showing the form are not hit by them.
    const QStringList filesBefore = b.fileNames();
    const int dirCount = b.dirs()->count();
    if (failsPartWay)
        b.fake.files.setFaults(&faults);

    b.drives()->setFocus();
    QTest::keyClick(b.drives(), Qt::Key_Down);

    QCOMPARE(b.fake.dialogs.beeps, 1);
    QCOMPARE(b.fake.dialogs.boxes.size(), 1);
    QCOMPARE(b.fake.dialogs.boxes.at(0).text, QString("Disk not ready."));
    QCOMPARE(b.fake.dialogs.boxes.at(0).title, QString("Diskerror nr: 71"));
    QCOMPARE(b.fake.dialogs.boxes.at(0).icon, MsgIcon::Exclamation);
    // Everything has to be back on C: after the failure: both lists, the label, the selected drive
    // and the current drive of the file system. If one stayed on D:, the dialog would show one
    // place and work in another.
    QCOMPARE(b.fileNames(), filesBefore);
    QCOMPARE(b.dirs()->count(), dirCount);
    QCOMPARE(b.dirs()->path(), QString("C:\\TKW"));
    QCOMPARE(b.form().currentDirLabel(), QString("C:\\TKW"));
    QCOMPARE(b.drives()->drive(), QChar('C'));
    QCOMPARE(b.fake.fs.currentDrive(), QChar('C'));
    b.fake.files.setFaults(nullptr);
}

// Capital "CRD" anywhere in the typed text puts the pattern back to "*.TKW", and the name box then
// shows that pattern. It does so only when another pattern is in force, so in the last row "CRD"
// stays in the box.
void TestFileForm::crdResetsThePattern_data()
{
    QTest::addColumn<QString>("pattern"); // typed first, when not empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedPattern");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("capital CRD resets another pattern") << "*.*"
                                                        << "xCRD"
                                                        << "*.TKW"
                                                        << "*.TKW";
    QTest::newRow("lower-case crd does not") << "*.*"
                                             << "xcrd"
                                             << "*.*"
                                             << "xcrd";
    QTest::newRow("mixed case Crd does not") << "*.*"
                                             << "Crd.tkw"
                                             << "*.*"
                                             << "Crd.tkw";
    QTest::newRow("pattern already *.TKW") << ""
                                           << "CRD"
                                           << "*.TKW"
                                           << "CRD";
}

void TestFileForm::crdResetsThePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    Bench b;
    if (!pattern.isEmpty()) {
        b.form().processDialogPath(pattern);
        QCOMPARE(b.files()->pattern(), pattern);
    }

    // Typing alone triggers the reset, so the text goes into the box and OK is not pressed.
    b.nameBox()->setText(typed);
    QTEST(b.files()->pattern(), "expectedPattern");
    QTEST(b.form().nameText(), "expectedName");
    QCOMPARE(b.form().lastFocus(), 1);
}

// A folder deep in the tree shows its end, the folders nearest the files, after an
// ellipsis; the tooltip and benchmarkDir keep the whole path.
void TestFileForm::longDirectoryIsShortenedAtItsStart()
{
    Bench b;
    const QString deep = "C:\\TKW\\DATA\\LOCAL\\SHARE\\TKWBENCH\\RESULTS";
    QDir().mkpath(b.fake.hostPath(deep));
    b.nameBox()->setText(deep);
    // The first OK treats the typed text as a directory and opens it. The label's text() keeps the
    // whole path; shortening happens only when it is drawn.
    b.button("BTN_Ok")->click();
    auto *label = b.form().findChild<QLabel *>("LAB_CurrentDir");
    QCOMPARE(label->text(), deep);
    QCOMPARE(label->toolTip(), deep);
    b.button("BTN_Ok")->click(); // "&OK" on a directory publishes it
    QCOMPARE(b.app.state().benchmarkDir, deep);

    // Drawn as a label of the shortened text would be.
    const QString shortened =
        label->fontMetrics().elidedText(deep, Qt::ElideLeft, label->contentsRect().width());
    // Makes sure that the path is really too wide for the label. With a path that fits, the
    // comparison of pictures below would prove nothing about shortening.
    QVERIFY(shortened.startsWith(QChar(0x2026)));
    QVERIFY(shortened.endsWith("\\RESULTS"));
    // A plain label with the shortened text and the same font, colours, alignment and size serves
    // as the model, so the test needs no stored picture and works with whatever font is installed.
    QLabel expected(shortened);
    expected.setFont(label->font());
    expected.setPalette(label->palette());
    expected.setAlignment(label->alignment());
    expected.resize(label->size());
    // Both pictures are brought to the same format, so that only the visible pixels are compared.
    QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
             expected.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestFileForm)
#include "tst_fileform.moc"
