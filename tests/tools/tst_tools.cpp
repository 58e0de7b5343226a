/*
 * Runs the program over a fake platform and checks its text viewer, sound menu and monitor tests
 * as a user meets them: a menu entry is chosen, keys and clicks are sent, and the resulting
 * windows, message boxes, files, clipboard and sounds are compared. Tests that need the program
 * build a fresh Bench, so no state passes from one data row to the next. The fake must be prepared
 * before the menu entry that depends on it is chosen. A window that was closed has to be deleted
 * before the same one is opened and looked up again. The grid arithmetic and the refusal of
 * special sound files are tested directly, without a Bench.
 */
#include "common/testrun.h"
#include "platform/devices/systemsound.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"
#include "tools/form1.h"
#include "tools/form2.h"
#include "tools/viewer.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The program over the fake platform, started and with no boxes recorded yet.
struct Bench : TestRun<>
{
    // By the time a test gets its Bench the program is running. The fake's files, version, locale
    // and sound devices can still be set afterwards, as soundMenu() does, as long as that happens
    // before the form concerned is opened.
    Bench() { start(); }
    template <class Window> Window *window(const char *name)
    {
        // The lookup goes by object name and takes the first match, and a closed window can exist
        // until its deferred deletion runs. The visibility check makes such a window count as
        // gone, so null means either not found or not shown.
        auto *w = app.findChild<Window *>(QLatin1String(name));
        return w && w->isVisible() ? w : nullptr;
    }
    Viewer *viewer() { return window<Viewer>("Viewer"); }
    // Needs an open viewer: viewer() returns null otherwise, and it is used here without a check.
    QPlainTextEdit *text1() { return viewer()->findChild<QPlainTextEdit *>("Text1"); }
    void trigger(const char *item) { app.choose(QLatin1String(item)); }
    QByteArray hostFile(const QString &dosPath)
    {
        QByteArray data;
        // The limit is 1 << 24, or 16777216 bytes. No failure is reported from here, so an
        // expected content should be non-empty; an empty result could not tell an empty file from
        // one that was not read.
        fake.fs.readFile(dosPath, data, 1 << 24);
        return data;
    }
};

// Keeps the order of the menu, so comparing the result checks the sorting of the entries as well
// as their texts. A separator would appear as an empty string.
QStringList captions(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *entry : menu->actions())
        texts.append(entry->text());
    return texts;
}

// Counts exact colour matches; a blended or nearly equal pixel does not count.
int countPixels(const QImage &image, QRect area, Colour colour)
{
    int count = 0;
    // Clipping keeps pixelColor() inside the image. If nothing is left, the rectangle's right and
    // bottom edges lie before its left and top ones, so the loops do not run and the count is 0.
    area &= image.rect();
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= and
    // not <.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += fromQColor(image.pixelColor(x, y)) == colour;
    return count;
}
} // namespace

// Qt Test runs each private slot as a test and pairs it by name with the slot of the same name
// ending in _data, running it once per row. Renaming one of a pair without the other breaks the
// link, and the column names and types must match the QFETCH lines, which are checked only at run
// time.
class TestTools : public QObject
{
    Q_OBJECT

private slots:
    void opensTheFileOrSaysItIsMissing_data();
    void opensTheFileOrSaysItIsMissing();
    void everyLineEndsInCrLf_data();
    void everyLineEndsInCrLf();
    void unchangedTextSavesWithOneExtraEmptyLine();
    void savesUnderTheCaptionsNameOverTheSameFile_data();
    void savesUnderTheCaptionsNameOverTheSameFile();
    void saveQuestionFollowsTypingAndClicks_data();
    void saveQuestionFollowsTypingAndClicks();
    void failedSaveKeepsTheTextOnTheClipboard();
    void saveTargets_data();
    void saveTargets();
    void exitLeavesTheTextOnTheClipboard();
    void fileTooLargeToView();
    void veryLongLineStaysWhole();

    void soundMenu_data();
    void soundMenu();
    void choosingAnEntryPlaysItsFile();
    void soundPlaysOnlyPlainFiles_data();
    void soundPlaysOnlyPlainFiles();

    void gridSpacing_data();
    void gridSpacing();
    void monitorWindowOpensMaximised_data();
    void monitorWindowOpensMaximised();
    void gridTestDrawsTheGridAndCentresThePicture();
    void oneClickClosesTheGridTest_data();
    void oneClickClosesTheGridTest();
    void colourTestShowsFourColoursAndClosesOnTheFourthClick();
    void keysBesideTheClicks_data();
    void keysBesideTheClicks();
};

void TestTools::opensTheFileOrSaysItIsMissing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("missing");

    // The file on disk is AUTOEXEC.BAT while the message spells it Autoexec.bat, and other tests
    // write autoexec.bat for the same menu entry. The lookup therefore has to ignore case,
    // although the host's file system may not.
    QTest::newRow("autoexec.bat") << "Autoexec_Bat"
                                  << "C:\\AUTOEXEC.BAT"
                                  << "Your Autoexec.bat"
                                  << "c:\\"
                                  << "Could not find c:\\Autoexec.bat";
    QTest::newRow("config.sys") << "Config_Sys"
                                << "C:\\config.sys"
                                << "Your Config.Sys"
                                << "c:\\"
                                << "Could not find c:\\Config.sys";
    QTest::newRow("system.ini") << "systemini"
                                << "C:\\TKW\\WINDOWS\\SYSTEM.INI"
                                << "Your System.ini"
                                << "C:\\TKW\\WINDOWS\\"
                                << "Could not find system.ini!";
    QTest::newRow("win.ini") << "winini"
                             << "C:\\TKW\\WINDOWS\\win.ini"
                             << "Your Win.ini"
                             << "C:\\TKW\\WINDOWS\\"
                             << "Could not find win.ini!";
}

void TestTools::opensTheFileOrSaysItIsMissing()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QString, directory);
    QFETCH(QString, missing);
    Bench bench;

    // The missing case comes first because the file does not exist until writeHostFile() below.
    // The same Bench then shows that a failed attempt does not stop a later one from opening the
    // viewer.
    bench.trigger(qPrintable(item));
    QCOMPARE(bench.fake.dialogs.boxes.size(), 1);
    QCOMPARE(bench.fake.dialogs.boxes[0].text, missing);
    QCOMPARE(bench.fake.dialogs.boxes[0].icon, MsgIcon::None);
    QVERIFY(bench.fake.dialogs.boxes[0].title.isEmpty());
    QVERIFY(!bench.viewer());

    // Gives the clipboard a known content, so that the last check can tell whether opening a file
    // touched it.
    bench.fake.clipboard.setText("before");
    bench.fake.writeHostFile(file, "[boot]\r\nshell=progman.exe\r\n");
    bench.trigger(qPrintable(item));
    QVERIFY(bench.viewer());
    QCOMPARE(bench.viewer()->windowTitle(), caption);
    QCOMPARE(bench.viewer()->viewerDirectory(), directory);
    QCOMPARE(bench.viewer()->text(), QString("[boot]\r\nshell=progman.exe\r\n"));
    // Filling the text box while loading must not count as a change by the user, or the save
    // question would speak of changes nobody made.
    QCOMPARE(bench.viewer()->textChanged(), 0);
    // What the user copied elsewhere is still there.
    QCOMPARE(bench.fake.clipboard.text(), QString("before"));
}

void TestTools::everyLineEndsInCrLf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    // The expected text follows the lines, not the bytes: a missing last break is added, so
    // "a\r\nb" gives "a\r\nb\r\n", and a bare line feed becomes CR LF, also for the empty line in
    // "a\n\nb\n". An empty file has no line and gets no break.
    QTest::newRow("three lines") << QByteArray("one\r\ntwo\r\nthree\r\n")
                                 << "one\r\ntwo\r\nthree\r\n";
    QTest::newRow("last line without a break") << QByteArray("a\r\nb") << "a\r\nb\r\n";
    QTest::newRow("line feeds only") << QByteArray("a\n\nb\n") << "a\r\n\r\nb\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestTools::everyLineEndsInCrLf()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    Bench bench;
    bench.fake.writeHostFile("C:\\autoexec.bat", content);

    bench.trigger("Autoexec_Bat");
    QCOMPARE(bench.viewer()->text(), text);
}

void TestTools::unchangedTextSavesWithOneExtraEmptyLine()
{
    Bench bench;
    bench.fake.writeHostFile("C:\\autoexec.bat", "one\r\ntwo\r\nthree\r\n");
    bench.trigger("Autoexec_Bat");

    // No answer is queued for the question, and the fake then lets the save go ahead, which is why
    // a second box with the result follows. Tests that want a refusal queue MsgAnswer::Cancel
    // first.
    bench.viewer()->findChild<QAction *>("save")->trigger();
    const auto &boxes = bench.fake.dialogs.boxes;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text,
             QString("You have changed nothing. Do you\rwant to save your AUTOEXEC.BAT File?"));
    QCOMPARE(boxes[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(boxes[0].title, QString("Save File"));
    QCOMPARE(boxes[1].text, QString("AUTOEXEC.BAT is successfully saved!"));
    QCOMPARE(boxes[1].icon, MsgIcon::None);
    // The file receives the viewer's text plus one more CR LF. The text already ended in a break,
    // so the addition shows up as an empty line at the end.
    QCOMPARE(bench.hostFile("C:\\autoexec.bat"), QByteArray("one\r\ntwo\r\nthree\r\n\r\n"));
    // The counter is still 0 after a save that followed no typing.
    QCOMPARE(bench.viewer()->textChanged(), 0);
}

void TestTools::savesUnderTheCaptionsNameOverTheSameFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");

    // The file on disk and the name in the boxes differ in case on purpose, so that a save under
    // the second name could leave two files side by side.
    QTest::newRow("Your Config.Sys") << "Config_Sys"
                                     << "Config.Sys"
                                     << "CONFIG.SYS"
                                     << "C:\\";
    QTest::newRow("Your Win.ini") << "winini"
                                  << "win.ini"
                                  << "WIN.INI"
                                  << "C:\\TKW\\WINDOWS\\";
}

void TestTools::savesUnderTheCaptionsNameOverTheSameFile()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, directory);
    Bench bench;
    bench.fake.writeHostFile(directory + file, "old\r\n");
    bench.trigger(qPrintable(item));

    // Ctrl+End puts the cursor on the empty row after "old", so the typed text becomes a line of
    // its own. That row has no break yet, and the one added on saving ends it: "old\r\nnew\r\n",
    // with no empty line this time.
    QTest::keyClick(bench.text1(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(bench.text1(), "new");
    bench.viewer()->findChild<QAction *>("save")->trigger();

    const auto &boxes = bench.fake.dialogs.boxes;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, "Do you want to save the changes\rto your " + name + " File?");
    QCOMPARE(boxes[1].text, name + " is successfully saved!");
    QCOMPARE(bench.hostFile(directory + name), QByteArray("old\r\nnew\r\n"));
    QStringList names;
    // Searches by the name in capitals and expects just the original spelling back. Two entries
    // would mean that the save had created a second file, and one in capitals that it had replaced
    // the first.
    bench.fake.fs.listFiles(directory, name, names);
    QCOMPARE(names, QStringList{file});
}

void TestTools::saveQuestionFollowsTypingAndClicks_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<QList<int>>("keys"); // key codes, with their modifiers added in
    QTest::addColumn<QString>("question");

    const QString changes("Do you want to save the changes\rto your AUTOEXEC.BAT File?");
    const QString nothing("You have changed nothing. Do you\rwant to save your AUTOEXEC.BAT File?");
    // A click in the text counts as a change even when nothing is typed, while moving the cursor
    // by keys or pressing Alt does not. The question thus follows the input events, not a
    // comparison of the text.
    QTest::newRow("click without typing") << true << QList<int>{} << changes;
    QTest::newRow("a typed letter") << false << QList<int>{Qt::Key_X} << changes;
    QTest::newRow("Enter") << false << QList<int>{Qt::Key_Return} << changes;
    QTest::newRow("Delete") << false << QList<int>{Qt::Key_Delete} << changes;
    QTest::newRow("moving about") << false
                                  << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown,
                                                int(Qt::ControlModifier) | Qt::Key_End}
                                  << nothing;
    QTest::newRow("Alt on its way to the menu") << false << QList<int>{Qt::Key_Alt} << nothing;
}

void TestTools::saveQuestionFollowsTypingAndClicks()
{
    QFETCH(bool, click);
    QFETCH(QList<int>, keys);
    QFETCH(QString, question);
    Bench bench;
    bench.fake.writeHostFile("C:\\autoexec.bat", "PATH C:\\DOS\r\n");
    bench.trigger("Autoexec_Bat");

    // The click goes to the viewport because that is the widget which receives the mouse in a
    // scrolling text box; the keys below go to the text box itself.
    if (click)
        QTest::mouseClick(bench.text1()->viewport(), Qt::LeftButton);
    // A key and its modifiers share one int, since key codes stay below the modifier bits. For
    // Ctrl+End, 0x04000000 | 0x01000011 is split by the mask into the key 0x01000011 and the
    // modifier 0x04000000.
    for (int key : keys)
        QTest::keyClick(bench.text1(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    // Queued before the save is triggered, because the question is answered while trigger() is
    // still running. Cancel ends the save there, so only one box appears and the file keeps its
    // content.
    bench.fake.dialogs.answers.enqueue(MsgAnswer::Cancel);
    bench.viewer()->findChild<QAction *>("save")->trigger();

    QCOMPARE(bench.fake.dialogs.boxes.size(), 1);
    QCOMPARE(bench.fake.dialogs.boxes[0].text, question);
    QCOMPARE(bench.hostFile("C:\\autoexec.bat"), QByteArray("PATH C:\\DOS\r\n"));
}

void TestTools::failedSaveKeepsTheTextOnTheClipboard()
{
    Bench bench;
    bench.fake.writeHostFile("C:\\TKW\\WINDOWS\\system.ini", "[386Enh]\r\n");
    bench.trigger("systemini");
    // Set only once the viewer is open, so that reading the file is not affected and the save is
    // the step that fails.
    bench.fake.fs.setDriveFlags('C', true, false);

    bench.viewer()->findChild<QAction *>("save")->trigger();
    const auto &boxes = bench.fake.dialogs.boxes;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QString("File could not be saved! \rThe file has been copied to the\r"
                                    "Windows Clipboard. Try again or\rleave the program and run "
                                    "Clipboard."));
    QCOMPARE(boxes[1].icon, MsgIcon::Exclamation);
    QCOMPARE(boxes[1].title, QString("Error Saving File"));
    // The clipboard gets the text as the viewer holds it, without the extra CR LF that a
    // successful save writes to the file.
    QCOMPARE(bench.fake.clipboard.text(), QString("[386Enh]\r\n"));
    // The viewer stays open with its text after the failure, so the user can try again as the
    // message suggests.
    QVERIFY(bench.viewer());
    QCOMPARE(bench.viewer()->text(), QString("[386Enh]\r\n"));
    QCOMPARE(bench.hostFile("C:\\TKW\\WINDOWS\\system.ini"), QByteArray("[386Enh]\r\n"));
}

void TestTools::saveTargets_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("saved"); // what the file behind c:\config.sys holds

    const QString failed = "File could not be saved! \rThe file has been copied to the\r"
                           "Windows Clipboard. Try again or\rleave the program and run "
                           "Clipboard.";
    // Where the save succeeds, the expected bytes show the extra empty line again; where it is
    // refused, they are exactly what was there before.
    QTest::newRow("a link to the file")
        << true << false << "CONFIG.SYS is successfully saved!" << QByteArray("FILES=30\r\n\r\n");
    QTest::newRow("a file of mode 0444") << false << true << failed << QByteArray("FILES=30\r\n");
    QTest::newRow("a link to a file of mode 0444")
        << true << true << failed << QByteArray("FILES=30\r\n");
}

// The viewer saves through a link into its target and refuses a file the user may not write.
void TestTools::saveTargets()
{
    QFETCH(bool, link);
    QFETCH(bool, readOnly);
    QFETCH(QString, box);
    QFETCH(QByteArray, saved);

    // Permission bits do not stop root, so the two read-only rows would see a successful save. The
    // row without readOnly runs for root too.
    if (readOnly && ::geteuid() == 0)
        QSKIP("root may write a file of mode 0444; run the tests as a user to see the refusal");
    Bench bench;
    // For the link rows the real file lies in another directory, and c:\config.sys is only a link
    // to it. The program opens the same path in every row.
    const QString real = link ? "C:\\etc\\config.sys" : "C:\\config.sys";
    bench.fake.writeHostFile(real, "FILES=30\r\n");
    // Must come after writeHostFile(), which could not fill a file that is already read-only.
    if (readOnly)
        QFile::setPermissions(bench.fake.hostPath(real),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (link)
        QVERIFY(QFile::link(bench.fake.hostPath(real), bench.fake.hostPath("C:\\config.sys")));
    bench.trigger("Config_Sys");

    bench.viewer()->findChild<QAction *>("save")->trigger();
    QCOMPARE(bench.fake.dialogs.boxes.size(), 2);
    QCOMPARE(bench.fake.dialogs.boxes[1].text, box);
    // Both boxes open over the viewer, which so stays in front of the main window.
    QCOMPARE(bench.fake.dialogs.boxes[0].over, bench.viewer());
    QCOMPARE(bench.fake.dialogs.boxes[1].over, bench.viewer());
    // Reads the target by its own path. Together with the next check, that the link is still a
    // link, this rules out a save that replaces the link with a new plain file and leaves the
    // target old.
    QCOMPARE(bench.hostFile(real), saved);
    QCOMPARE(QFileInfo(bench.fake.hostPath("C:\\config.sys")).isSymLink(), link);
    // The root of the drive may hold nothing but config.sys, so a temporary or backup file left
    // behind by a save, hidden or not, fails the test.
    QCOMPARE(QDir(bench.fake.drives.root('C')).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"config.sys"});
}

void TestTools::exitLeavesTheTextOnTheClipboard()
{
    Bench bench;
    bench.fake.writeHostFile("C:\\config.sys", "FILES=30\r\n");
    bench.trigger("Config_Sys");
    // The cursor is at the start of a freshly opened text, so the typed line goes in front of
    // FILES=30, and Return gives it its own row.
    QTest::keyClicks(bench.text1(), "DOS=HIGH");
    QTest::keyClick(bench.text1(), Qt::Key_Return);

    bench.viewer()->findChild<QAction *>("close")->trigger();
    QVERIFY(!bench.viewer());
    QCOMPARE(bench.fake.clipboard.text(), QString("DOS=HIGH\r\nFILES=30\r\n"));
    // Leaving by this entry asks nothing, even though the text was changed and not saved; the
    // clipboard is where the changes are kept.
    QVERIFY(bench.fake.dialogs.boxes.isEmpty());

    // Closing through the frame leaves the clipboard alone, and so does the next opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The line above deletes the closed viewer at once. Deferred deletions otherwise wait for the
    // event loop, and window() could find the old, hidden viewer by its name instead of the new
    // one.
    bench.trigger("Config_Sys");
    QCOMPARE(bench.fake.clipboard.text(), QString("DOS=HIGH\r\nFILES=30\r\n"));
    bench.fake.clipboard.setText("kept");
    // This closes the widget itself and does not go through the "close" action, which would have
    // put the text over "kept".
    bench.viewer()->close();
    QCOMPARE(bench.fake.clipboard.text(), QString("kept"));
}

void TestTools::fileTooLargeToView()
{
    Bench bench;
    // The size is 16777217 bytes, one more than 16 MiB. The file exists and can be read, so the
    // box must speak of its size and not say that it is missing.
    bench.fake.writeHostFile("C:\\TKW\\WINDOWS\\win.ini", QByteArray(16 * 1024 * 1024 + 1, 'x'));
    bench.trigger("winini");

    QCOMPARE(bench.fake.dialogs.boxes.size(), 1);
    QCOMPARE(bench.fake.dialogs.boxes[0].text, QString("File too large to view."));
    QCOMPARE(bench.fake.dialogs.boxes[0].icon, MsgIcon::Exclamation);
    QVERIFY(!bench.viewer());
}

// One line of 5 MB: the text box never holds a row so long that laying it out, or a
// screen reader's question about the line at the cursor, takes seconds; the text saved and
// copied is the file's line all the same, also after the user breaks a row.
void TestTools::veryLongLineStaysWhole()
{
    Bench bench;
    // The line is 5242880 letters x, which fill 1280 rows of 4096, and END, which lands in a short
    // row after them. Losing or doubling a piece at the end would therefore show.
    const QByteArray line = QByteArray(5 * 1024 * 1024, 'x') + "END";
    bench.fake.writeHostFile("C:\\config.sys", "FILES=30\r\n" + line + "\r\nLAST\r\n");
    bench.trigger("Config_Sys");

    QTextDocument *document = bench.text1()->document();
    int longest = 0;
    for (QTextBlock row = document->begin(); row.isValid(); row = row.next())
        longest = std::max(longest, row.length());
    // QTextBlock::length() counts the block's separator too, so a full row of 4096 characters
    // measures 4097.
    QVERIFY2(longest <= 4097, qPrintable(QString::number(longest)));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bench.text1());
    QVERIFY(accessible && accessible->textInterface());
    int start = 0;
    int end = 0;
    // Offset 3 MiB lies well inside the long line. The range returned has to be that of a single
    // row, not of the whole line in the file.
    accessible->textInterface()->textAtOffset(3 * 1024 * 1024, QAccessible::LineBoundary, &start,
                                              &end);
    QVERIFY(end - start <= 4097);
    // The rows are joined again without breaks between them: only the ends of lines from the file
    // give CR LF.
    QCOMPARE(bench.viewer()->text(), QString("FILES=30\r\n" + line + "\r\nLAST\r\n"));

    // Enter in the middle of a row breaks the line there, and only there.
    QTextCursor cursor(document);
    // Row 513 holds the line from 512 rows of 4096 characters on, that is from 2 MiB.
    cursor.setPosition(document->findBlockByNumber(1 + 512).position() + 10);
    bench.text1()->setTextCursor(cursor);
    QTest::keyClick(bench.text1(), Qt::Key_Return);
    // The break falls 10 characters into the row that starts at 2 MiB, leaving 2097162 letters
    // before it and 3145718 after it, together the 5242880 of the file. The other row ends must
    // still add nothing.
    const QString broken = "FILES=30\r\n" + QString(2 * 1024 * 1024 + 10, 'x') + "\r\n" +
                           QString(3 * 1024 * 1024 - 10, 'x') + "END\r\nLAST\r\n";
    QCOMPARE(bench.viewer()->text(), broken);
    bench.viewer()->exit();
    QCOMPARE(bench.fake.clipboard.text(), broken);
}

void TestTools::soundMenu_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QLocale>("regional");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("message");

    // The low word holds the Windows version with the major number in its low byte: 0x0A03 is 3
    // and 10, and 0x0003 in the row for 3.00 is 3 and 0.
    const quint32 windows310 = 0x06160A03;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The files are given out of order to show that the menu sorts them. Names lose their
    // extension but keep their case, and files that are not .WAV are left out.
    QTest::newRow("two files in directory order")
        << windows310 << us << 1 << QStringList{"TADA.WAV", "CHIMES.WAV", "README.TXT"}
        << QStringList{"CHIMES", "TADA"} << true << true << "";
    QTest::newRow("exactly one file") << windows310 << us << 2 << QStringList{"ding.wav"}
                                      << QStringList{"ding"} << true << true << "";
    // A missing device comes before the files: two sounds exist, yet the menu shows only the
    // notice, and the picture is hidden.
    QTest::newRow("no device") << windows310 << us << 0 << QStringList{"CHIMES.WAV", "TADA.WAV"}
                               << QStringList{"No Wave audio device available"} << false << false
                               << "";
    QTest::newRow("no files") << windows310 << us << 1 << QStringList{"README.TXT"}
                              << QStringList{"(No Sound)"} << false << true
                              << "No Wav-soundfiles in Windows directory!";
    // A sound file is present but is not listed, and no box complains. This tells the case apart
    // from "no files", which shows the same entry together with a message.
    QTest::newRow("Windows 3.00 keeps the design")
        << quint32(0x06160003) << us << 1 << QStringList{"TADA.WAV"} << QStringList{"(No Sound)"}
        << false << true << "";
    // These two rows change nothing but the locale. A version or number turned into text with
    // another decimal separator must not make Windows 3.10 fail the check for sound support.
    QTest::newRow("decimal comma")
        << windows310 << QLocale(QLocale::German, QLocale::Germany) << 1 << QStringList{"TADA.WAV"}
        << QStringList{"TADA"} << true << true << "";
    QTest::newRow("Arabic decimal separator")
        << windows310 << QLocale(QLocale::Arabic, QLocale::Egypt) << 1 << QStringList{"TADA.WAV"}
        << QStringList{"TADA"} << true << true << "";
}

void TestTools::soundMenu()
{
    QFETCH(quint32, version);
    QFETCH(QLocale, regional);
    QFETCH(int, devices);
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(bool, playable);
    QFETCH(bool, picture);
    QFETCH(QString, message);
    Bench bench;
    // The fake is set up before "sounds" is chosen, because the menu is already expected to be
    // complete when the form appears.
    bench.fake.system.versionValue = version;
    bench.fake.system.regional = regional;
    bench.fake.sound.devices = devices;
    for (const QString &file : files)
        bench.fake.writeHostFile("C:\\TKW\\WINDOWS\\" + file, "RIFF");

    bench.trigger("sounds");
    auto *form = bench.window<Form1>("Form1");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Test Sound"));
    const QMenu *sounds = form->findChild<QMenu *>("mnubar(1)");
    QCOMPARE(captions(sounds), entries);
    QCOMPARE(form->findChild<QAction *>("mnusounds(0)")->isEnabled(), playable);
    QCOMPARE(!form->findChild<QLabel *>("Image1")->isHidden(), picture);
    // An empty message column means that no box at all may appear.
    QCOMPARE(bench.fake.dialogs.boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(bench.fake.dialogs.boxes[0].text, message);
    // Opening the form only lists the sounds; playing waits for a choice.
    QVERIFY(bench.fake.sound.played.isEmpty());
}

void TestTools::choosingAnEntryPlaysItsFile()
{
    Bench bench;
    bench.fake.writeHostFile("C:\\TKW\\WINDOWS\\CHIMES.WAV", "RIFF");
    bench.fake.writeHostFile("C:\\TKW\\WINDOWS\\TADA.WAV", "RIFF");
    bench.trigger("sounds");
    auto *form = bench.window<Form1>("Form1");

    // Index 1 is the second entry in sorted order, after CHIMES, so TADA.WAV must play. A menu
    // whose entries and files were ordered differently would play the wrong one.
    form->findChild<QAction *>("mnusounds(1)")->trigger();
    // The sound is handed over as a host path, not as the DOS path the program works with.
    QCOMPARE(bench.fake.sound.played,
             QStringList{bench.fake.hostPath("C:\\TKW\\WINDOWS\\TADA.WAV")});

    QTest::mouseClick(form->findChild<QLabel *>("Image1"), Qt::LeftButton);
    // The count covers the whole run of this Bench, so it also shows that opening the form and
    // playing a sound did not beep.
    QCOMPARE(bench.fake.dialogs.beeps, 6);

    form->findChild<QAction *>("exit")->trigger();
    QVERIFY(!bench.window<Form1>("Form1"));

    // Escape closes it as "&Exit" does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // As with the viewer, the closed form is deleted first, so that the lookup below finds the new
    // one.
    bench.trigger("sounds");
    form = bench.window<Form1>("Form1");
    QVERIFY(form);
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(!bench.window<Form1>("Form1"));
}

void TestTools::soundPlaysOnlyPlainFiles_data()
{
    QTest::addColumn<QString>("kind");
    // All three kinds get the name TADA.WAV, so the refusal has to look at what the path leads to.
    // For the link that means its target, the device.
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to /dev/zero") << "zero";
    QTest::newRow("a directory") << "directory";
}

// The sound effect reads its file on a thread of its own, where a FIFO or a device would
// hold it or fill memory: such a file is refused before any sound is set up.
void TestTools::soundPlaysOnlyPlainFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("TADA.WAV");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else
        QVERIFY(QDir().mkpath(path));
    // This is the platform's real sound class, not the fake one with its list of played files, so
    // it takes a host path and runs without a Bench.
    SystemSound sound;
    QVERIFY(!sound.playAsync(path));
}

void TestTools::gridSpacing_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<double>("lastX");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<double>("lastY");

    // Lines start at 0 and are one spacing apart: 40 * 239 = 9560 is the last below 9600, which
    // makes 41 lines, and 30 * 239 = 7170 makes 31. Both spacings equal width / 40 - 1. The second
    // row uses 15 units per pixel: 1920 * 15 = 28800.
    QTest::newRow("9600 x 7200") << 9600.0 << 7200.0 << 239.0 << 41 << 9560.0 << 31 << 7170.0;
    QTest::newRow("1920 x 1080 pixels")
        << 28800.0 << 16200.0 << 719.0 << 41 << 28760.0 << 23 << 15818.0;
}

void TestTools::gridSpacing()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, spacing);
    QFETCH(int, vertical);
    QFETCH(double, lastX);
    QFETCH(int, horizontal);
    QFETCH(double, lastY);

    // The leading :: is needed because this test method has the same name and would hide the free
    // function.
    QCOMPARE(::gridSpacing(width), spacing);
    const QList<double> xs = gridPositions(width, spacing);
    // The height uses the spacing worked out from the width, so the cells are square and the
    // number of horizontal lines depends on the shape of the screen.
    const QList<double> ys = gridPositions(height, spacing);
    QCOMPARE(xs.size(), vertical);
    QCOMPARE(xs.last(), lastX);
    QCOMPARE(ys.size(), horizontal);
    QCOMPARE(ys.last(), lastY);
}

void TestTools::monitorWindowOpensMaximised_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Monitor") << "monitor";
    QTest::newRow("Color") << "colortest";
}

void TestTools::monitorWindowOpensMaximised()
{
    QFETCH(QString, command);
    Bench bench;
    bench.trigger(command.toLatin1().constData());
    auto *form = bench.window<Form2>("Form2");
    QVERIFY(form);
    // The window system applies size and state on its own time, so the geometry compared at the
    // end is only meaningful once the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Asked for, and allowed by the hints a window manager reads: no buttons, no control
    // menu, no frame, and the functions (maximising among them) left as they are.
    QVERIFY(form->windowState() & Qt::WindowMaximized);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint)));
    const MotifWmHints hints = noControlBoxHints(true);
    // The first hint word says which of the following words count. Naming the decorations with a
    // value of 0 asks for none. Naming the functions would limit what the window manager lets the
    // window do, so that bit has to stay clear.
    const quint32 functionsNamed = 0x1, decorationsNamed = 0x2;
    QVERIFY(!(hints[0] & functionsNamed));
    QVERIFY(hints[0] & decorationsNamed);
    QCOMPARE(hints[2], 0u);
    QCOMPARE(form->frameGeometry(), form->screen()->availableGeometry());
}

void TestTools::gridTestDrawsTheGridAndCentresThePicture()
{
    Bench bench;
    bench.trigger("monitor");
    auto *form = bench.window<Form2>("Form2");
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->isMaximized());
    QCOMPARE(form->monitorMode(), 0);
    QCOMPARE(form->monitorStep(), 0);

    const DrawingSurface &surface = form->surface();
    const QSize screen = form->screen()->geometry().size();
    // The surface has the size of the full screen, even where panels make the maximised window
    // smaller; the picture, in contrast, is placed by the size of the window.
    QCOMPARE(surface.size(), screen);
    QCOMPARE(surface.backColour(), palette16(7));
    const double spacing = ::gridSpacing(surface.scaleWidth());
    // One row and one column of pixels between the lines cross every line once.
    const int between = int(spacing / surface.twipsPerPixel() / 2);
    // The row of pixels counts the vertical lines and the column below counts the horizontal ones,
    // each kind by its own colour. Equal counts also mean that lines are one pixel wide and that
    // none is missing at the far edge.
    QCOMPARE(countPixels(surface.picture(), QRect(0, between, screen.width(), 1), palette16(0)),
             gridPositions(surface.scaleWidth(), spacing).size());
    QCOMPARE(countPixels(surface.picture(), QRect(between, 0, 1, screen.height()), palette16(1)),
             gridPositions(surface.scaleHeight(), spacing).size());

    const auto *picture = form->findChild<QLabel *>("Image1");
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->size(), QSize(395, 367));
    // Centred on the window as it is seen.
    QCOMPARE(picture->pos(), QPoint((form->width() - 395) / 2, (form->height() - 367) / 2));
}

void TestTools::oneClickClosesTheGridTest_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("on the grid") << "Form2_Surface";
    QTest::newRow("on the picture") << "Image1";
}

void TestTools::oneClickClosesTheGridTest()
{
    QFETCH(QString, target);
    Bench bench;
    bench.trigger("monitor");
    auto *form = bench.window<Form2>("Form2");

    // The click is delivered to the named widget itself, so the second row shows that the picture
    // does not swallow a click meant to end the test.
    QTest::mouseClick(form->findChild<QWidget *>(target), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!bench.window<Form2>("Form2"));
}

void TestTools::colourTestShowsFourColoursAndClosesOnTheFourthClick()
{
    Bench bench;
    bench.trigger("colortest");
    auto *form = bench.window<Form2>("Form2");
    QCOMPARE(form->monitorMode(), 1);
    // The first colour is already showing when the window opens, so the step starts at 1 here and
    // at 0 in the grid test.
    QCOMPARE(form->monitorStep(), 1);
    QCOMPARE(form->surface().backColour(), palette16(15));
    const auto *picture = form->findChild<QLabel *>("Image1");

    for (int colour : {4, 2, 1}) {
        QTest::mouseClick(&form->surface(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(form->surface().backColour(), palette16(colour));
        // The background colour is a setting; reading a pixel shows that the surface was really
        // repainted with it.
        QCOMPARE(form->surface().pointColour(0, 0), palette16(colour));
        QVERIFY(picture->isHidden());
    }
    QTest::mouseClick(&form->surface(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!bench.window<Form2>("Form2"));
    // The form is hidden but must still exist here, since its deletion is deferred. After the
    // deferred deletions are sent below, this pointer and picture may no longer be used, and the
    // window is looked up afresh.
    QCOMPARE(form->monitorMode(), 0);
    QVERIFY(picture->isHidden());

    // The next opening starts again at white.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench.trigger("colortest");
    QCOMPARE(bench.window<Form2>("Form2")->surface().backColour(), palette16(15));
}

void TestTools::keysBesideTheClicks_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("colours"); // the palette colour after each key but the last

    // The colours that follow white, so a full run takes four keys: three to change the colour and
    // one to close.
    const QList<int> steps{4, 2, 1};
    // The parentheses matter: QList<int>(4, key) holds the key four times, while braces would make
    // a list of two numbers, 4 and the key.
    QTest::newRow("colour test, Space") << "colortest" << QList<int>(4, Qt::Key_Space) << steps;
    QTest::newRow("colour test, Return") << "colortest" << QList<int>(4, Qt::Key_Return) << steps;
    QTest::newRow("colour test, keypad Enter")
        << "colortest" << QList<int>(4, Qt::Key_Enter) << steps;
    QTest::newRow("colour test, Escape at once")
        << "colortest" << QList<int>{Qt::Key_Escape} << QList<int>();
    // Space leads to 4 and Return to 2, then Escape closes the window without showing the last
    // colour, which shows that it does not merely step on.
    QTest::newRow("colour test, Escape on green")
        << "colortest" << QList<int>{Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}
        << QList<int>{4, 2};
    QTest::newRow("grid test, Escape") << "monitor" << QList<int>{Qt::Key_Escape} << QList<int>();
    QTest::newRow("grid test, Return") << "monitor" << QList<int>{Qt::Key_Return} << QList<int>();
}

// Each key does what a click does, pressed wherever the window has the keyboard; the last
// one of a row ends the test.
void TestTools::keysBesideTheClicks()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, colours);

    Bench bench;
    bench.trigger(command.toLatin1().constData());
    auto *form = bench.window<Form2>("Form2");
    QVERIFY(form);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // The window must still be open before each key, so a test that ends too early fails here
        // and not only at the final check.
        QVERIFY(bench.window<Form2>("Form2"));
        QTest::keyClick(&form->surface(), Qt::Key(keys.at(i)));
        // There is one colour fewer than there are keys, because the last key closes the window
        // and leaves nothing to compare.
        if (i < colours.size())
            QCOMPARE(form->surface().backColour(), palette16(colours.at(i)));
    }
    QVERIFY(!bench.window<Form2>("Form2"));
    // An ignored key does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench.trigger("colortest");
    // Key_A leaves the window open, since it is looked up again in the next line, and the colour
    // is still the first one.
    QTest::keyClick(&bench.window<Form2>("Form2")->surface(), Qt::Key_A);
    QCOMPARE(bench.window<Form2>("Form2")->surface().backColour(), palette16(15));
}

// Supplies main() with an application object for the widgets. The include after it is needed
// because a class with Q_OBJECT is defined in this source file, and its generated code has to be
// compiled along with it.
QTEST_MAIN(TestTools)
#include "tst_tools.moc"
