/*
 * Drives the File menu commands that save the picture as a bitmap, copy it to the clipboard and
 * print it, and checks what the user sees and what is left behind. Each test builds a
 * FakePlatform, starts a FakeApp on it, queues the dialog answers, and only then chooses the menu
 * entry. The results are read back from the fake's recorded boxes, beeps, clipboard, printer and
 * drive folders. The platform is declared before the app because the app works on it until the end
 * of the test.
 */
#include "common/fakeapp.h"
#include "output/bitmapoutput.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every failed write shows this same text; only the error number in the box's title tells the
// causes apart.
const QString SaveFailed = QStringLiteral(
    "File could not be saved!\r -Disk 'write-protected?\r -Not enough free diskspace?");

// Something on the window that a wrong pixel, row order or colour depth would spoil. The
// window is shown first, so the picture has the window's size.
void drawResults(FakeApp &app)
{
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    DrawingSurface &surface = app.surface();
    QVERIFY(surface.picture().width() > 200 && surface.picture().height() > 120);
    // Red and blue boxes that meet at one corner: a picture with its rows turned over, or with red
    // and blue exchanged, no longer equals the original.
    surface.fillBox(0, 0, 1500, 900, rgbColour(255, 0, 0));
    surface.fillBox(1500, 900, 3000, 1800, rgbColour(0, 0, 255));
    surface.setCurrentPosition(300, 1200);
    surface.print(QStringLiteral("CPU 300"));
    // Stands in for a finished benchmark. The bitmap command refuses to work when there are no
    // results, as bitmapRefusedWithoutResults shows.
    app.state().resultsOnScreen = 1;
}

// QImage's == takes pictures of different pixel formats as unequal, so the file's format is
// converted before the comparison. A null image is passed on and fails the caller's size check.
QImage readImage(const QString &hostPath)
{
    QImage image(hostPath, "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Cuts out the creation date, which differs between two prints of the same page. Latin-1 pairs
// each byte value with one character, where UTF-8 would alter the binary parts of a PDF. An
// unreadable file gives an empty array.
QByteArray pageWithoutDate(const QString &pdfPath)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    return QString::fromLatin1(bytes).remove(date).toLatin1();
}
} // namespace

class TestOutput : public QObject
{
    Q_OBJECT

private slots:
    void bitmapName_data();
    void bitmapName();
    void bitmapEmptyAnswerDoesNothing();
    void bitmapRefusedWithoutResults();
    void bitmapPixelsEqualThePicture();
    void bitmapOnReadOnlyRootLeavesTheOldFile();
    void clipboardHoldsThePicture();
    void clipboardBeforeResultsHoldsTheBackground();
    void clipboardRefusal();
    void printCancelPrintsNothing();
    void printFailuresAreReported_data();
    void printFailuresAreReported();
    void printTwiceGivesTheSamePage();
};

// The rows fit a rule of at most eight characters, each from '0' (48) to 'z' (122). Blank (32),
// minus (45) and dot (46) lie below that range, '{' (123) and '~' (126) above it. Colon, question
// mark and backslash lie inside, so those names get as far as the write, and the disk decides.
void TestOutput::bitmapName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file"); // empty: nothing written

    const QString notValid = QStringLiteral("Filename not valid.");
    QTest::newRow("default name") << "tkwbench"
                                  << "BMP-picture: TKWBENCH.BMP is saved with success."
                                  << ""
                                  << "TKWBENCH.BMP";
    QTest::newRow("eight characters at the range ends")
        << "0z_`@[]^"
        << "BMP-picture: 0Z_`@[]^.BMP is saved with success."
        << ""
        << "0Z_`@[]^.BMP";
    QTest::newRow("nine characters") << "tkwbench1" << notValid << ""
                                     << "";
    QTest::newRow("blank") << "tkw bench" << notValid << ""
                           << "";
    QTest::newRow("dot of a typed extension") << "res.bmp" << notValid << ""
                                              << "";
    QTest::newRow("minus sign") << "tkw-3" << notValid << ""
                                << "";
    QTest::newRow("opening brace") << "tkw{" << notValid << ""
                                   << "";
    QTest::newRow("tilde") << "~tkw" << notValid << ""
                           << "";
    QTest::newRow("backslash reaches a directory below the root")
        << "sub\\pic"
        << "BMP-picture: SUB\\PIC.BMP is saved with success."
        << ""
        << "SUB/PIC.BMP";
    QTest::newRow("backslash into a directory that is not there")
        << "nodir\\x" << SaveFailed << "Disk Error nr: 76"
        << "";
    QTest::newRow("leading backslash stays in the root")
        << "\\pic"
        << "BMP-picture: \\PIC.BMP is saved with success."
        << ""
        << "PIC.BMP";
    // The folder X does not exist either, yet the number is 64 and not 76: the empty name counts
    // before the missing folder.
    QTest::newRow("nothing before the extension below the root")
        << "x\\" << SaveFailed << "Disk Error nr: 64"
        << "";
    QTest::newRow("nothing before the extension in the root")
        << "\\" << SaveFailed << "Disk Error nr: 64"
        << "";
    QTest::newRow("colon reaches the write, which refuses it")
        << "c:x" << SaveFailed << "Disk Error nr: 64"
        << "";
    QTest::newRow("question mark passes the rule, not the disk")
        << "tkw?" << SaveFailed << "Disk Error nr: 64"
        << "";
}

// Runs one row from the question to the disk. An empty file column means failure, which must beep
// once and write nothing; success is silent.
void TestOutput::bitmapName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, file);

    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    drawResults(app);
    // The folder for the "sub\pic" row. It is there in all rows but never shows in the listing
    // below, which collects files only.
    QVERIFY(QDir(fake.drives.root('C')).mkdir("SUB"));
    // Queued before the menu call, because the question is asked and answered inside choose().
    fake.dialogs.inputs.enqueue(name);
    app.choose("MNU_File_BMP");

    QCOMPARE(fake.dialogs.inputPrompts.size(), 1);
    const auto &input = fake.dialogs.inputPrompts.first();
    QCOMPARE(input.prompt, QString("The screen will be saved as a BMP-picture.\rthe picture will "
                                   "be saved in the root directory!\r\rType in the filename for "
                                   "the BMP-picture (no extention):"));
    QCOMPARE(input.title, QString("Save Benchmark as BMP"));
    QCOMPARE(input.defaultText, QString("tkwbench"));

    QCOMPARE(fake.dialogs.boxes.size(), 1);
    QCOMPARE(fake.dialogs.boxes.first().text, message);
    QCOMPARE(fake.dialogs.boxes.first().title, title);
    QCOMPARE(fake.dialogs.beeps, file.isEmpty() ? 1 : 0);
    QCOMPARE(fake.dialogs.hourglass, false);

    // Searches the whole drive, hidden files included, so a file in the wrong folder or a leftover
    // from a failed save fails the comparison too.
    QStringList written;
    const QDir root(fake.drives.root('C'));
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        written << root.relativeFilePath(it.next());
    QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
}

// An empty answer ends the command without a word, unlike an invalid name, which brings a box and
// a beep.
void TestOutput::bitmapEmptyAnswerDoesNothing()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    drawResults(app);
    fake.dialogs.inputs.enqueue(QString());
    app.choose("MNU_File_BMP");

    QVERIFY(fake.dialogs.boxes.isEmpty());
    QCOMPARE(fake.dialogs.beeps, 0);
    QVERIFY(QDir(fake.drives.root('C')).entryList(QDir::Files).isEmpty());
}

void TestOutput::bitmapRefusedWithoutResults()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_File_BMP");

    // The refusal comes before the file name is asked for.
    QVERIFY(fake.dialogs.inputPrompts.isEmpty());
    QCOMPARE(fake.dialogs.boxes.size(), 1);
    QCOMPARE(fake.dialogs.boxes.first().text, QString("There is no \rBenchmark on screen!"));
    QCOMPARE(fake.dialogs.boxes.first().title, QString("Save as BMP"));
    QCOMPARE(fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
}

void TestOutput::bitmapPixelsEqualThePicture()
{
    FakePlatform fake(QStringLiteral("CD"));
    FakeApp app(fake);
    app.startUp();
    drawResults(app);
    // The root of the current drive, not the current directory.
    QCOMPARE(fake.fs.changeDrive("D:"), 0);
    fake.writeHostFile("D:\\WORK\\X", "x");
    QCOMPARE(fake.fs.changeDirectory("D:\\WORK"), 0);
    // The old file is spelled in lower case. The save has to find it under that spelling and
    // replace its contents; a second file TKWBENCH.BMP would leave "old" in this one.
    fake.writeHostFile("D:\\tkwbench.bmp", "old");
    app.choose("MNU_File_BMP");

    const QString path = fake.drives.root('D') + "/tkwbench.bmp";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A bitmap file starts with the letters BM, so the old text is gone.
    QVERIFY(file.read(2) == "BM");
    const QImage written = readImage(path);
    QCOMPARE(written.size(), app.surface().picture().size());
    QVERIFY(written == app.surface().picture());
}

void TestOutput::bitmapOnReadOnlyRootLeavesTheOldFile()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    drawResults(app);
    fake.writeHostFile("C:\\TKWBENCH.BMP", "old");
    fake.fs.setDriveFlags('C', true, false);
    app.choose("MNU_File_BMP");

    QCOMPARE(fake.dialogs.boxes.size(), 1);
    QCOMPARE(fake.dialogs.boxes.first().text, SaveFailed);
    QCOMPARE(fake.dialogs.boxes.first().title, QString("Disk Error nr: 75"));
    QCOMPARE(fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
    QCOMPARE(fake.dialogs.beeps, 1);
    QCOMPARE(fake.dialogs.hourglass, false);
    QFile file(fake.drives.root('C') + "/TKWBENCH.BMP");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
    // One file only: the failed save left no partial or temporary file beside the old one.
    QCOMPARE(QDir(fake.drives.root('C')).entryList(QDir::Files).size(), 1);
}

void TestOutput::clipboardHoldsThePicture()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    drawResults(app);
    app.choose("MNU_File_Link");

    QVERIFY(fake.clipboard.image() == app.surface().picture());
    QCOMPARE(fake.dialogs.boxes.size(), 1);
    QCOMPARE(fake.dialogs.boxes.first().text, QString("Screen copied to Clipboard."));
    QCOMPARE(fake.dialogs.boxes.first().title, QString());
}

// Copying works without results, where saving as a bitmap is refused. The window is shown first so
// that the picture has its size, and the expected image is one plain fill in the screen colour.
void TestOutput::clipboardBeforeResultsHoldsTheBackground()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    app.choose("MNU_File_Link");

    QImage background(app.surface().picture().size(), QImage::Format_RGB32);
    background.fill(toQColor(Colour(app.state().screenColour)));
    QVERIFY(fake.clipboard.image() == background);
    QCOMPARE(fake.dialogs.boxes.first().text, QString("Screen copied to Clipboard."));
}

void TestOutput::clipboardRefusal()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    fake.clipboard.refuse = true;
    app.choose("MNU_File_Link");

    QCOMPARE(fake.dialogs.beeps, 1);
    QCOMPARE(fake.dialogs.boxes.size(), 1);
    QCOMPARE(fake.dialogs.boxes.first().text,
             QString("Sorry, not enough memory to copy to Clipboard.\rTry again with "
                     "key-combination ALT PRNTSCREEN"));
    // Only the start of the title is compared, which leaves the error number open.
    QVERIFY(fake.dialogs.boxes.first().title.startsWith("Copy To Clipboard, Error nr: "));
    QCOMPARE(fake.dialogs.boxes.first().icon, MsgIcon::Exclamation);
}

void TestOutput::printCancelPrintsNothing()
{
    QTemporaryDir dir;
    FakePlatform fake;
    // A path means that a printer is present, so it is the Cancel answer alone that stops the
    // print.
    fake.printer.pdfPath = dir.filePath("page.pdf");
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.answers.enqueue(MsgAnswer::Cancel);
    app.choose("MNU_File_Print");

    QCOMPARE(fake.dialogs.boxes.size(), 1);
    const auto &box = fake.dialogs.boxes.first();
    QCOMPARE(box.text, QString("Activate printer and press\rOK to print the current Benchmark."));
    QCOMPARE(box.title, QString("Printing Benchmark"));
    QCOMPARE(box.buttons, MsgButtons::OkCancel);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(fake.printer.prints, 0);
    QVERIFY(!QFile::exists(fake.printer.pdfPath));
}

void TestOutput::printFailuresAreReported_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<PrintResult>("outcome");

    // The printer would report success here, so the failure can only come from the missing path.
    QTest::newRow("no printer") << false << PrintResult::Printed;
    QTest::newRow("queue refuses the job") << true << PrintResult::Refused;
    QTest::newRow("job cannot be started") << true << PrintResult::NotStarted;
    QTest::newRow("job breaks off") << true << PrintResult::NotFinished;
}

void TestOutput::printFailuresAreReported()
{
    QFETCH(bool, printer);
    QFETCH(PrintResult, outcome);

    QTemporaryDir dir;
    FakePlatform fake;
    if (printer)
        fake.printer.pdfPath = dir.filePath("page.pdf");
    fake.printer.outcome = outcome;
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    app.choose("MNU_File_Print");

    // The first box is the question whether to print, the second the error. No answer is queued,
    // and the fake's own answer lets the print go on.
    QCOMPARE(fake.dialogs.boxes.size(), 2);
    QCOMPARE(fake.dialogs.boxes.at(1).text, QString("Error printing Benchmark!"));
    QCOMPARE(fake.dialogs.boxes.at(1).title, QString());
    QCOMPARE(fake.dialogs.boxes.at(1).buttons, MsgButtons::Ok);
    QCOMPARE(fake.dialogs.beeps, 1);
    QCOMPARE(fake.printer.prints, 0);
}

void TestOutput::printTwiceGivesTheSamePage()
{
    QTemporaryDir dir;
    FakePlatform fake;
    fake.printer.pdfPath = dir.filePath("page.pdf");
    FakeApp app(fake);
    app.startUp();
    fake.dialogs.beeps = 0; // the start-up's beep for the missing setup file
    drawResults(app);
    // A copy by value: QImage shares pixels only until one side is written, so later painting
    // would not reach it.
    const QImage before = app.surface().picture();

    app.choose("MNU_File_Print");
    // Read before the next print, which writes to the same path.
    const QByteArray first = pageWithoutDate(fake.printer.pdfPath);
    app.choose("MNU_File_Print");
    const QByteArray second = pageWithoutDate(fake.printer.pdfPath);

    QCOMPARE(fake.printer.prints, 2);
    // Without this check, two unreadable files would compare as equal.
    QVERIFY(first.startsWith("%PDF"));
    QVERIFY(first == second);
    QVERIFY(app.surface().picture() == before);
    QCOMPARE(fake.dialogs.beeps, 0);
    // One question for each print and no error box.
    QCOMPARE(fake.dialogs.boxes.size(), 2);
}

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
