/*
 * Drives the program through a fake platform and checks how benchmark files, the setup file, the
 * computer forms and the note form behave. A test puts files on the fake disk, queues the user's
 * answers to the coming dialogs, chooses a menu command or calls the load or save function itself,
 * and then compares message boxes, beeps, program state and file bytes. Queued dialog scripts are
 * used up in order, so they must be queued before the command and in the order its dialogs open.
 * Results are kept in two sets, CURRENT and REFERENCE, and the title of the file dialog tells a
 * load which of them to fill. The functions ending in _data supply the rows that the test of the
 * same name fetches by column name.
 */
#include "common/testrun.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "records/computerform.h"
#include "records/invoer.h"
#include "records/setupfile.h"
#include "results/showresults.h"
#include "sysinfo/frmmenus.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

namespace {
// The program's folder on the fake disk, where the tests expect benchmark files and TKWBENCH.INI.
const QString ProgramDir = QStringLiteral("C:\\TKW");
// The first note of noteRules as the program keeps it, with CR LF. It is typed there with a plain
// line feed, and a rejected second note must leave this text in place.
const QString EarlierNote = QStringLiteral("Earlier\r\nnote");
// cleanPath drops a trailing slash, so one is added for file names to be appended directly.
const QString DataDir = QDir::cleanPath(QStringLiteral(TKW_TEST_DATA "/../../data")) + "/";

// Reads a file of the real disk under the fake one. A file that cannot be opened gives a marker
// text, so it cannot pass for an empty file in a comparison.
QByteArray hostFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A benchmark file: header, scores, thirteen information lines, drive, then the rest.
QByteArray benchmark(const QByteArray &header, const QByteArray &scores, const QByteArray &tail)
{
    QByteArray text = header + "\r\n" + scores + "\r\n";
    for (int k = 2; k <= 14; ++k)
        text += k == 7 ? QByteArray("\r\n") : "Info " + QByteArray::number(k) + "\r\n";
    return text + tail;
}

// A file the reader accepts: three finite scores, test drive D: and the given notes. The first
// line of the notes becomes the computer name, and empty notes give an empty name.
QByteArray goodBenchmark(const QByteArray &notes)
{
    return benchmark("TKW Benchmark 3.0", " 310  220  130 ", "D:\r\n" + notes);
}

// The user in the note form: types text, then OK (or Cancel).
std::function<void(QDialog *)> typeNote(const QString &text, const QString &button = "OK")
{
    // The script runs later, when the dialog opens, so it holds copies of the text and button name
    // instead of references to arguments that are gone by then.
    return [text, button](QDialog *form) {
        form->findChild<QPlainTextEdit *>("Text1")->setPlainText(text);
        form->findChild<QPushButton *>(button)->click();
    };
}

// The user in the file dialog: types a name and presses OK, or leaves with Exit.
std::function<void(QDialog *)> typeFileName(const QString &text)
{
    // Captured by value for the same reason as in typeNote. The name is typed as a user would, so
    // it may lack the extension or be in lower case.
    return [text](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText(text);
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    };
}

// Has nothing to type, so this function is itself the script and is queued without being called,
// unlike the two above.
void leaveFileDialog(QDialog *dialog)
{
    dialog->findChild<QPushButton *>("BTN_Cancel")->click();
}

// The names come sorted, so a test can compare the list as a whole: COPY.TKW stands before
// OFFICE.TKW whichever was saved first.
QStringList benchmarkFiles(const FakePlatform &fake)
{
    return QDir(fake.hostPath(ProgramDir)).entryList({"*.TKW"}, QDir::Files);
}

// Puts a box in one line of the form title, icon, text. A box without a title starts with a blank
// and a bar, as in " | exclamation | Could not save file!".
QString boxOf(const FakeDialogService::Box &box)
{
    // Indexed by the value of the icon enumeration, so the names must stay in the order of its
    // members.
    const char *icons[] = {"none", "exclamation", "information"};
    return box.title + " | " + icons[int(box.icon)] + " | " + box.text;
}

// Keeps the order in which the boxes were shown, so one comparison covers their number, order,
// icons and texts.
QStringList boxesOf(const FakeDialogService &dialogs)
{
    QStringList boxes;
    for (const auto &box : dialogs.boxes)
        boxes << boxOf(box);
    return boxes;
}

// A started window with results on screen, as after a test run.
struct RunWindow : TestRun<>
{
    // The default name matters: a set called "This computer", in upper or lower case, makes File
    // Save ask for a note first, while another name such as "Alpha" goes straight to the file
    // dialog.
    explicit RunWindow(const QString &name = QStringLiteral("This computer"))
    {
        start();
        app.results().computerName[CURRENT] = name;
        app.results().cpu[CURRENT] = 310;
        app.results().disk[CURRENT] = 220;
        app.results().video[CURRENT] = 130;
        // While this is 0, saving and adding a note are refused with a message, so tests of those
        // refusals set it back.
        app.state().resultsOnScreen = 1;
    }
    // The load gets no argument for its target, so the title has to be set first. "Load Reference
    // computer" and "Loading reference" fill the REFERENCE set, "Load" and "Load Benchmark file"
    // the CURRENT one.
    void loadAs(const char *title, const QString &name)
    {
        app.fileForm().setWindowTitle(title);
        loadBenchmarkFile(app.context(), name);
    }
};
} // namespace

// QtTest runs the private slots in the order of their declaration and calls a _data slot before
// its test. Each test builds its own fake platform, so no files or state pass from one test to the
// next.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void roundTripAsCurrentAndAsReference();
    void notesKeepTheirCharacters_data();
    void notesKeepTheirCharacters();
    void singleByteUnderEveryLocale_data();
    void singleByteUnderEveryLocale();
    void readerOutcomes_data();
    void readerOutcomes();
    void failedWriteKeepsTheOldFile();
    void fileCommandsRoundTrip();
    void saveThatSavesNothing_data();
    void saveThatSavesNothing();
    void failedLoads();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();

    void startUpWithSetupFile_data();
    void startUpWithSetupFile();
    void shippedSetupLoadsTheReference();
    void settingTexts_data();
    void settingTexts();
    void saveSetupWritesFourLines_data();
    void saveSetupWritesFourLines();
    void saveSetupCancelAndFailure();
    void savesThroughLinksAndRefuseReadOnlyFiles_data();
    void savesThroughLinksAndRefuseReadOnlyFiles();

    void currentFormRefusalAndTitles();
    void referenceFormRefusal();
    void noteRules_data();
    void noteRules();
    void noteRefusals();
    void windowsHoldTheirControls_data();
    void windowsHoldTheirControls();

    void startUpLoadsAreWhole_data();
    void startUpLoadsAreWhole();
};

// Saves a set in one window and loads it in a second, first as the reference and then as the
// current computer, because the two loads treat the notes and the state differently. The loaded
// set is then saved once more.
void TestRecords::roundTripAsCurrentAndAsReference()
{
    RunWindow w(QStringLiteral("Alpha box"));
    w.app.state().computerNotes = QStringLiteral("Alpha box\r\nsecond line");
    w.app.state().testDrive = QStringLiteral("D:");
    saveBenchmarkFile(w.app.context(), QStringLiteral("ALPHA.TKW"));
    QVERIFY(w.fake.dialogs.boxes.isEmpty());
    const QByteArray saved = hostFile(w.fake.hostPath("C:\\TKW\\ALPHA.TKW"));
    QVERIFY(saved.startsWith("TKW Benchmark 3.0\r\n 310  220  130 \r\n"));
    QVERIFY(saved.endsWith("\r\nD:\r\nAlpha box\r\nsecond line\r\n"));
    // Header, scores, thirteen information lines and the drive make 16 line ends, and the two note
    // lines make 18.
    QCOMPARE(saved.count("\r\n"), 18);
    QCOMPARE(w.app.currentForm().info(7), w.app.state().computerNotes);

    RunWindow reader;
    // Each window has a fake disk of its own, so the saved file has to be carried over.
    QFile::copy(w.fake.hostPath("C:\\TKW\\ALPHA.TKW"), reader.fake.hostPath("C:\\TKW\\ALPHA.TKW"));
    // Both values are set beforehand to show what a reference load touches: the user's notes stay,
    // while noteEntered goes back to 0.
    reader.app.state().computerNotes = QStringLiteral("kept");
    reader.app.state().noteEntered = 1;
    reader.loadAs("Load Reference computer", QStringLiteral("ALPHA.TKW"));
    QCOMPARE(reader.app.results().computerName[REFERENCE], QString("Alpha box"));
    // The lines are joined with a lone CR and the drive follows "=>" without a blank. The load as
    // current computer below writes "=> " with a blank, so the two texts must not be merged into
    // one.
    QCOMPARE(reader.app.referenceForm().info(7),
             QString("Alpha box\rsecond line\r\rTested drive =>D:"));
    QCOMPARE(reader.app.state().computerNotes, QString("kept"));
    QCOMPARE(reader.app.state().currentFromFile, 0);
    QCOMPARE(reader.app.state().noteEntered, 0);

    // The name is given in lower case while the file on disk is in upper case; the load must find
    // it all the same.
    reader.loadAs("Load", QStringLiteral("alpha.tkw"));
    QCOMPARE(reader.app.state().loadFailed, 0);
    QCOMPARE(reader.app.results().cpu[CURRENT], 310.0);
    QCOMPARE(reader.app.results().disk[CURRENT], 220.0);
    QCOMPARE(reader.app.results().video[CURRENT], 130.0);
    QCOMPARE(reader.app.results().computerName[CURRENT], QString("Alpha box"));
    for (int k = 2; k <= 14; ++k) {
        if (k != 7)
            QCOMPARE(reader.app.currentForm().info(k), w.app.frmMenus().info(k));
    }
    // A load as current computer adds the drive to the notes themselves, in the state as well as
    // on the form.
    const QString notes = "Alpha box\rsecond line\r\rTested drive => D:";
    QCOMPARE(reader.app.state().computerNotes, notes);
    QCOMPARE(reader.app.currentForm().info(7), notes);
    QCOMPARE(reader.app.state().currentFromFile, 1);
    QVERIFY(reader.fake.dialogs.boxes.isEmpty());

    // The enlarged notes are what a later save writes, every line ended alike.
    saveBenchmarkFile(reader.app.context(), QStringLiteral("AGAIN.TKW"));
    // The lone CRs of the loaded notes come out as CR LF, and the two in a row before the drive
    // text come out as an empty line.
    QVERIFY(hostFile(reader.fake.hostPath("C:\\TKW\\AGAIN.TKW"))
                .endsWith("\r\nAlpha box\r\nsecond line\r\n\r\nTested drive => D:\r\n"));
}

void TestRecords::notesKeepTheirCharacters_data()
{
    QTest::addColumn<QString>("note");
    // The bytes expected after the drive line, up to the end of the file.
    QTest::addColumn<QByteArray>("written");
    // The computer name after loading the file again. It differs from the note where a character
    // had to be replaced on writing.
    QTest::addColumn<QString>("readBack");

    // In Windows-1252 the euro sign is byte 0x80, which Latin-1 does not have, so this row tells
    // the two encodings apart.
    QTest::newRow("Windows-1252 when every character fits")
        << QString::fromUtf8("Café € box") << QByteArray("Caf\xe9 \x80 box\r\n")
        << QString::fromUtf8("Café € box");
    // U+202F has no Windows-1252 code. It is written as byte 0x20 and therefore reads back as an
    // ordinary blank.
    QTest::newRow("a narrow no-break space as a blank")
        << QString::fromUtf8("Zoë 12\u202f345 Ko") << QByteArray("Zo\xeb 12 345 Ko\r\n")
        << QString::fromUtf8("Zoë 12 345 Ko");
    // A replacement may be longer than its character: the single ligature U+FB01 becomes the two
    // letters f and i.
    QTest::newRow("minus, hyphens and ligatures as their letters")
        << QString::fromUtf8("a\u2212b\u2011c \ufb01le") << QByteArray("a-b-c file\r\n")
        << QStringLiteral("a-b-c file");
    // One question mark stands for one character, not for one UTF-16 unit: the two Japanese
    // characters give two, the emoji gives one although QString holds it as a surrogate pair.
    QTest::newRow("a question mark where there is no such form")
        << QString::fromUtf8("Café 日本 \U0001F600") << QByteArray("Caf\xe9 ?? ?\r\n")
        << QString::fromUtf8("Café ?? ?");
}

void TestRecords::notesKeepTheirCharacters()
{
    QFETCH(QString, note);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);

    RunWindow w(note);
    w.app.state().computerNotes = note;
    saveBenchmarkFile(w.app.context(), QStringLiteral("NOTE.TKW"));
    // The test drive was left at its default, C:. Including that line in the comparison proves
    // that nothing stands between the drive and the note.
    QVERIFY(hostFile(w.fake.hostPath("C:\\TKW\\NOTE.TKW")).endsWith("C:\r\n" + written));
    w.loadAs("Load", QStringLiteral("NOTE.TKW"));
    QCOMPARE(w.app.results().computerName[CURRENT], readBack);
}

void TestRecords::singleByteUnderEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    // The whole line as it must stand in the file, without its line end.
    QTest::addColumn<QByteArray>("freeMemory");
    QTest::addColumn<QByteArray>("highBytes"); // the only bytes above 0x7F the file holds

    // French groups digits with U+202F, which is written as a blank, so this file may hold no byte
    // above 0x7F.
    QTest::newRow("fr_FR") << "fr_FR" << QByteArray("Free memory space: 12 345 678 bytes")
                           << QByteArray();
    QTest::newRow("de_DE") << "de_DE" << QByteArray("Free memory space: 12.345.678 bytes")
                           << QByteArray();
    // The literal is cut after each \x92 because a hex escape takes in all hex digits that follow:
    // "\x92345" would be read as one escape. 0x92 is the Windows-1252 code of U+2019.
    QTest::newRow("de_CH") << "de_CH"
                           << QByteArray("Free memory space: 12\x92"
                                         "345\x92"
                                         "678 bytes")
                           << QByteArray("\x92");
    // Russian groups digits with the no-break space U+00A0. Windows-1252 has it as 0xA0, so it is
    // kept and not turned into a blank.
    QTest::newRow("ru_RU") << "ru_RU"
                           << QByteArray("Free memory space: 12\xa0"
                                         "345\xa0"
                                         "678 bytes")
                           << QByteArray("\xa0");
}

// The regional settings' digit grouping (U+202F under fr_FR, U+2019 under de_CH) is no
// reason for a benchmark file to turn into UTF-8.
void TestRecords::singleByteUnderEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, freeMemory);
    QFETCH(QByteArray, highBytes);

    // RunWindow starts the program in its constructor, which is too late here: the regional
    // settings have to be in place before start().
    TestRun<> run;
    run.fake.system.regional = QLocale(locale);
    run.start();
    run.app.results().computerName[CURRENT] = QStringLiteral("This computer");
    run.app.results().cpu[CURRENT] = 310;
    run.app.state().resultsOnScreen = 1;
    run.app.state().computerNotes = QStringLiteral("This computer");
    QVERIFY(saveBenchmarkFile(run.app.context(), QStringLiteral("LOCALE.TKW")));
    const QByteArray saved = hostFile(run.fake.hostPath("C:\\TKW\\LOCALE.TKW"));
    // Splitting at the line feed leaves the CR at the end of each piece, so the line looked for
    // needs one too.
    QVERIFY(saved.split('\n').contains(freeMemory + '\r'));
    // Every byte one character: no byte of a UTF-8 sequence, only the Windows-1252 bytes
    // of the separators themselves.
    const QString text = QString::fromLatin1(saved); // only for the message
    for (qsizetype i = 0; i < saved.size(); ++i) {
        // char may be signed, and a byte such as 0x92 would then be negative and pass the test for
        // being below 0x80.
        const auto b = static_cast<unsigned char>(saved.at(i));
        // Under de_CH byte 0x92 passes. Had U+2019 been written as UTF-8, its first byte 0xE2
        // would fail here, and the message gives the byte in hexadecimal with its position.
        QVERIFY2(b < 0x80 || highBytes.contains(char(b)),
                 qPrintable(QStringLiteral("byte %1 at %2 of %3").arg(b, 2, 16).arg(i).arg(text)));
    }
}

void TestRecords::readerOutcomes_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("name");
    // An empty list also means that the load must succeed; the test derives loadFailed and
    // currentFromFile from it.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("computerName");
    // A failed load must leave the 7 that the test puts in beforehand.
    QTest::addColumn<double>("cpu");
    QTest::addColumn<QString>("info5");

    const QString before = "Before";
    const QString failure = "Error opening file | exclamation | No TKW-Benchmark file.";
    // The name is typed in lower case, and the message shows it in upper case.
    QTest::newRow("missing file")
        << QByteArray() << "x.tkw"
        << QStringList{"Disk Error | exclamation | File 'X.TKW' not found!"} << 1 << before << 7.0
        << "";
    // A question mark cannot be part of a file name, so this is reported as a wrong name and not
    // as a missing file.
    QTest::newRow("bad name") << QByteArray() << "A?B.TKW"
                              << QStringList{"Disk Error | exclamation | Filename incorrect!"} << 1
                              << before << 7.0 << "";
    // Another version in the header gives two boxes, a specific one and then the general failure,
    // but just one beep.
    QTest::newRow("wrong header")
        << benchmark("TKW Benchmark 2.0", " 1  2  3 ", "C:\r\n") << "X.TKW"
        << QStringList{" | none | Sorry, the file is not a TKW-Benchmark 3.0 file.", failure} << 1
        << before << 7.0 << "";
    // QByteArray("") is empty but not null, so a file of zero bytes is written. It has no header
    // to object to and gives the general failure alone.
    QTest::newRow("empty file") << QByteArray("") << "X.TKW" << QStringList{failure} << 1 << before
                                << 7.0 << "";
    // Without a drive line the file is incomplete. The row "empty notes" further down has the
    // drive line and no notes, and is accepted.
    QTest::newRow("ends after the information lines")
        << benchmark("TKW Benchmark 3.0", " 310  220  130 ", "") << "X.TKW" << QStringList{failure}
        << 1 << before << 7.0 << "";
    // The second line must hold three numbers; the missing one is not taken as 0.
    QTest::newRow("two numbers on line 2")
        << benchmark("TKW Benchmark 3.0", " 310  220 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    QTest::newRow("text on line 2")
        << benchmark("TKW Benchmark 3.0", " 310  fast  130 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // A score beyond the largest number, or one whose TOTAL would be, is no value at all.
    QTest::newRow("infinite score")
        << benchmark("TKW Benchmark 3.0", " 310  inf  130 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // A double ends near 1.8E308, so this text is a well-formed number that no double can hold.
    QTest::newRow("score of 1E400")
        << benchmark("TKW Benchmark 3.0", " 310  1E400  130 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // Qt's own text conversion takes "nan" and "inf" for numbers, so a successful conversion alone
    // does not make a usable score.
    QTest::newRow("not a number") << benchmark("TKW Benchmark 3.0", " nan  220  130 ",
                                               "C:\r\nName\r\n")
                                  << "X.TKW" << QStringList{failure} << 1 << before << 7.0 << "";
    // Each score is finite by itself, but their sum of 3E308 is beyond the range of a double.
    QTest::newRow("three scores of 1E308, an infinite TOTAL")
        << benchmark("TKW Benchmark 3.0", " 1E308  1E308  1E308 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // The first two scores already add up to 3.4E308, so the small third one cannot bring the sum
    // back into range.
    QTest::newRow("1.7E308 twice and 300, an infinite TOTAL")
        << benchmark("TKW Benchmark 3.0", " 1.7E308  1.7E308  300 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // Overflow counts in the negative direction too: the sum runs to minus infinity. The minus
    // sign stands where a positive score has its leading blank.
    QTest::newRow("-1.7E308 twice, an infinite negative sum")
        << benchmark("TKW Benchmark 3.0", "-1.7E308 -1.7E308  300 ", "C:\r\nName\r\n") << "X.TKW"
        << QStringList{failure} << 1 << before << 7.0 << "";
    // The counterpart of the rows above: one very large score is accepted as long as the sum stays
    // finite.
    QTest::newRow("1E308 once, a finite TOTAL")
        << benchmark("TKW Benchmark 3.0", " 1E308  220  130 ", "C:\r\nHuge\r\n") << "X.TKW"
        << QStringList{} << 0 << "Huge" << 1e308 << "Info 5";
    // Neither the case of the header nor the kind of line end decides whether a file is accepted.
    QTest::newRow("header in lower case, LF line ends")
        << benchmark("tkw benchmark 3.0", " 310  220  130 ", "C:\r\nLower\r\n")
               .replace("\r\n", "\n")
        << "X.TKW" << QStringList{} << 0 << "Lower" << 310.0 << "Info 5";
    // The computer name is cut at 30 characters, so the final 1 of the 31 is dropped.
    QTest::newRow("31-character first note line")
        << goodBenchmark("1234567890123456789012345678901\r\nmore\r\n") << "X.TKW" << QStringList{}
        << 0 << "123456789012345678901234567890" << 310.0 << "Info 5";
    // A tab ends the name before the 30 characters are used up: "Tab\there" gives "Tab".
    QTest::newRow("name ends at a tab") << goodBenchmark("Tab\there\r\n") << "X.TKW"
                                        << QStringList{} << 0 << "Tab" << 310.0 << "Info 5";
    QTest::newRow("empty notes") << goodBenchmark("") << "X.TKW" << QStringList{} << 0 << ""
                                 << 310.0 << "Info 5";
    // Bytes 0xE9 and 0x80 must be decoded as Windows-1252; as UTF-8 they would not be valid.
    QTest::newRow("Windows-1252 notes")
        << goodBenchmark("Caf\xe9 \x80 box\r\n") << "X.TKW" << QStringList{} << 0
        << QString::fromUtf8("Café € box") << 310.0 << "Info 5";
}

// Loads one file as the current computer over a set with known values. A failure must leave those
// values alone, and a success must replace them and also show in the printed results.
void TestRecords::readerOutcomes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QStringList, boxes);
    QFETCH(int, beeps);
    QFETCH(QString, computerName);
    QFETCH(double, cpu);
    QFETCH(QString, info5);

    RunWindow w(QStringLiteral("Before"));
    w.app.results().cpu[CURRENT] = 7;
    w.app.state().computerNotes = QStringLiteral("Typed by the user");
    // Null stands for a missing file, so the check is isNull and not isEmpty; otherwise the row
    // with the empty file would write none.
    if (!content.isNull())
        w.fake.writeHostFile("C:\\TKW\\X.TKW", content);
    w.loadAs("Load Benchmark file", name);

    QCOMPARE(boxesOf(w.fake.dialogs), boxes);
    QCOMPARE(w.fake.dialogs.beeps, beeps);
    QCOMPARE(w.app.state().loadFailed, boxes.isEmpty() ? 0 : 1);
    QCOMPARE(w.app.results().computerName[CURRENT], computerName);
    QCOMPARE(w.app.results().cpu[CURRENT], cpu);
    QCOMPARE(w.app.currentForm().info(5), info5);
    QCOMPARE(w.app.state().currentFromFile, boxes.isEmpty() ? 1 : 0);
    // After a failed load there is nothing new to print, and the notes the user typed must still
    // be there.
    if (!boxes.isEmpty()) {
        QCOMPARE(w.app.state().computerNotes, QString("Typed by the user"));
        return;
    }
    showResults(w.app.context());
    QStringList printed;
    for (const auto &text : w.app.surface().printedTexts())
        printed << text.text;
    // The printed name carries its set and three trailing blanks, and an empty name is printed as
    // "None". For "Tab" the text looked for is "Tab (Current)   ".
    QVERIFY(printed.contains(computerName.isEmpty() ? "None" : computerName + " (Current)   "));
}

// A save that fails must leave no trace in the old file, on the form or in the state, so each of
// them gets a recognisable value first.
void TestRecords::failedWriteKeepsTheOldFile()
{
    RunWindow w(QStringLiteral("Alpha"));
    w.fake.writeHostFile("C:\\TKW\\OLD.TKW", "old contents\r\n");
    w.app.currentForm().setInfo(7, QStringLiteral("form notes"));
    w.app.state().resultsOnScreen = 0;
    // From this call on, a save to drive C fails.
    w.fake.fs.setDriveFlags('C', true, false);
    saveBenchmarkFile(w.app.context(), QStringLiteral("OLD.TKW"));

    QCOMPARE(boxesOf(w.fake.dialogs), QStringList{" | exclamation | Could not save file!"});
    QCOMPARE(hostFile(w.fake.hostPath("C:\\TKW\\OLD.TKW")), QByteArray("old contents\r\n"));
    QCOMPARE(w.app.currentForm().info(7), QString("form notes"));
    QCOMPARE(w.app.state().resultsOnScreen, 0);
}

// Goes through save, open, reference and a second save by menu command, as a user would, with one
// fake disk throughout.
void TestRecords::fileCommandsRoundTrip()
{
    RunWindow w;
    FakeDialogService &dialogs = w.fake.dialogs;
    QString titleAtSave;
    // The set is named "This computer", so saving opens the note form first and the file dialog
    // second; the scripts are queued in that order.
    dialogs.modalScripts.enqueue(typeNote("Office PC\nsecond line"));
    // Capturing by reference is possible here because the script runs inside choose(), while the
    // locals still exist.
    dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        titleAtSave = dialog->windowTitle();
        typeFileName("office")(dialog);
    });
    w.app.choose("MNU_File_Save");
    QCOMPARE(titleAtSave, QString("Save Benchmark"));
    // The typed name "office" is put in upper case and given the extension.
    QCOMPARE(benchmarkFiles(w.fake), QStringList{"OFFICE.TKW"});
    // The note names the computer in the file only. The set in memory keeps its name until the
    // file is loaded, and the typed text is held as a draft with CR LF line ends.
    QCOMPARE(w.app.results().computerName[CURRENT], QString("This computer"));
    QCOMPARE(w.app.state().noteDraft, QString("Office PC\r\nsecond line"));
    QVERIFY(!w.app.findChild<Invoer *>("Invoer"));
    // One showing for the note form and one for the file dialog.
    QCOMPARE(dialogs.modalShows, 2);

    dialogs.modalScripts.enqueue(typeFileName("office"));
    w.app.choose("MNU_File_Open");
    QCOMPARE(w.app.fileForm().windowTitle(), QString("Load Benchmark file"));
    QCOMPARE(w.app.results().computerName[CURRENT], QString("Office PC"));
    QCOMPARE(w.app.state().currentLoaded, 1);
    QCOMPARE(w.app.state().currentFromFile, 1);
    w.app.choose("MNU_Info_Huidig");
    // A set that came from a file is titled with its computer name; currentFormRefusalAndTitles
    // shows the title used after a test run.
    QCOMPARE(w.app.currentForm().windowTitle(), QString("Computer: Office PC"));

    dialogs.modalScripts.enqueue(typeFileName("office.tkw"));
    w.app.choose("MNU_File_Ref");
    QCOMPARE(w.app.results().computerName[REFERENCE], QString("Office PC"));
    // The file name is remembered apart from the computer name, because saving the setup writes
    // the file name for the next start.
    QCOMPARE(w.app.state().loadedReferenceFile, QString("OFFICE.TKW"));
    QCOMPARE(w.app.referenceForm().info(7), QString("Office PC\rsecond line\r\rTested drive =>C:"));
    QVERIFY(dialogs.boxes.isEmpty());

    // A set loaded from a file is named by its notes, so saving it asks for no note.
    dialogs.modalScripts.enqueue(typeFileName("copy"));
    w.app.choose("MNU_File_Save");
    QCOMPARE(benchmarkFiles(w.fake), (QStringList{"COPY.TKW", "OFFICE.TKW"}));
    // Two dialogs for the first save, then one each for open, reference and the second save make
    // five.
    QCOMPARE(dialogs.modalShows, 5);
}

void TestRecords::saveThatSavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("resultsOnScreen");
    QTest::addColumn<bool>("noteAnswer"); // the note form is answered first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("boxes");

    // The refusal comes before any dialog is opened, which the count of zero dialogs in the test
    // confirms.
    QTest::newRow("no results")
        << "Alpha" << 0 << false << ""
        << ""
        << QStringList{"Save benchmark | exclamation | You must first make a\rnew benchmark."};
    // The upper-case name shows that the comparison with "This computer" ignores case. Cancelling
    // the note ends the whole save, so no file dialog follows.
    QTest::newRow("note cancelled") << "THIS COMPUTER" << 1 << true << "A note"
                                    << "Cancel" << QStringList{};
    // Accepting an empty note also ends the save, without a message.
    QTest::newRow("note left empty") << "This computer" << 1 << true << ""
                                     << "OK" << QStringList{};
    QTest::newRow("file dialog left") << "Alpha" << 1 << false << ""
                                      << "" << QStringList{};
}

void TestRecords::saveThatSavesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, resultsOnScreen);
    QFETCH(bool, noteAnswer);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, boxes);

    RunWindow w(name);
    w.app.state().resultsOnScreen = resultsOnScreen;
    w.app.state().noteDraft = QStringLiteral("draft");
    if (noteAnswer)
        w.fake.dialogs.modalScripts.enqueue(typeNote(typed, button));
    // Queued in each row, but used only when the file dialog opens. In the other rows it stays in
    // the queue.
    w.fake.dialogs.modalScripts.enqueue(leaveFileDialog);
    w.app.choose("MNU_File_Save");

    QCOMPARE(boxesOf(w.fake.dialogs), boxes);
    // With results on screen exactly one dialog appears: the note form in the two note rows, the
    // file dialog for "Alpha". Without results there is none, so the flag's 0 or 1 is also the
    // expected count.
    QCOMPARE(w.fake.dialogs.modalShows, resultsOnScreen);
    QVERIFY(benchmarkFiles(w.fake).isEmpty());
    // The draft takes what was in the note form even after Cancel or an empty OK, and the computer
    // notes still stay empty. Without a note form the old draft remains.
    QCOMPARE(w.app.state().noteDraft, noteAnswer ? QString(typed) : QString("draft"));
    QVERIFY(w.app.state().computerNotes.isEmpty());
    QVERIFY(!w.app.findChild<Invoer *>("Invoer"));
}

// Everything a load may change, to compare before and after.
QStringList loadableState(FakeApp &app)
{
    const BenchResults &r = app.results();
    QStringList state;
    for (int set : {CURRENT, REFERENCE}) {
        state << r.computerName[set]
              << QStringLiteral("%1 %2 %3").arg(r.cpu[set]).arg(r.disk[set]).arg(r.video[set]);
    }
    state << app.state().computerNotes << QString::number(app.state().currentFromFile)
          << QString::number(app.state().resultsOnScreen);
    // Both forms are read whichever set is loaded, so a load that wrote to the wrong form would
    // show up as well.
    for (ComputerForm *form : {&app.currentForm(), &app.referenceForm()}) {
        for (int k = 2; k <= 14; ++k)
            state << form->info(k);
    }
    // The position belongs to the state: the same text drawn at another place counts as a change.
    for (const DrawingSurface::PrintedText &text : app.surface().printedTexts())
        state << QStringLiteral("%1 at %2, %3").arg(text.text).arg(text.x).arg(text.y);
    return state;
}

void TestRecords::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("content");
    // 0 lets the file be read normally, so the row fails by its content; another value makes
    // reading fail.
    QTest::addColumn<int>("readError");
    QTest::addColumn<QString>("box");

    const QString failure = "Error opening file | exclamation | No TKW-Benchmark file.";
    // The files break off later and later: at the scores, before the drive line, and in the notes.
    // The last one has good content, so only the read error can stop it. Data already read must
    // not reach the program in any of these cases.
    const struct
    {
        const char *name;
        QByteArray content;
        int readError;
        QString box;
    } files[] = {
        {"fails at line 2", benchmark("TKW Benchmark 3.0", " 9  x  9 ", "C:\r\nNew\r\n"), 0,
         failure},
        {"ends after line 15", benchmark("TKW Benchmark 3.0", " 9  9  9 ", ""), 0, failure},
        {"unreadable in the notes", goodBenchmark("New\r\n"), 57,
         "Disk Error | exclamation | Diskdrive not ready!"},
    };
    // Three files under two commands give six rows, since a load as reference has its own set and
    // form to leave alone.
    for (const auto &file : files) {
        for (const char *command : {"MNU_File_Open", "MNU_File_Ref"}) {
            QTest::addRow("%s, %s", file.name, command)
                << QString(command) << file.content << file.readError << file.box;
        }
    }
}

void TestRecords::failedLoadChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, content);
    QFETCH(int, readError);
    QFETCH(QString, box);

    RunWindow w(QStringLiteral("Before"));
    w.app.state().computerNotes = QStringLiteral("Typed by the user");
    // Fills the reference as well, so that both sets and the reference form hold something a
    // faulty load could overwrite.
    w.fake.writeHostFile("C:\\TKW\\OLD.TKW", goodBenchmark("Old reference\r\n"));
    w.loadAs("Load Reference computer", QStringLiteral("OLD.TKW"));
    showResults(w.app.context());
    w.fake.dialogs.boxes.clear();
    // Taken after drawing and before the bad file is loaded, so a difference can only come from
    // that load.
    const QStringList before = loadableState(w.app);
    const QImage picture = w.app.surface().picture();

    w.fake.writeHostFile("C:\\TKW\\X.TKW", content);
    FileFaults faults;
    faults.readError = readError;
    w.fake.files.setFaults(&faults);
    w.fake.dialogs.modalScripts.enqueue(typeFileName("x.tkw"));
    w.app.choose(command);
    // The faults are handed over by address and live in this function, so they are taken back
    // before it ends.
    w.fake.files.setFaults(nullptr);

    QCOMPARE(boxesOf(w.fake.dialogs), QStringList{box});
    QCOMPARE(loadableState(w.app), before);
    // The list covers the printed texts; the picture also covers bars, lines and colours drawn
    // beside them.
    QVERIFY(w.app.surface().picture() == picture);
}

// Failed loads from an empty start: neither command may mark results as shown.
void TestRecords::failedLoads()
{
    RunWindow w;
    w.app.state().resultsOnScreen = 0;
    w.fake.dialogs.modalScripts.enqueue(typeFileName("none"));
    w.app.choose("MNU_File_Open");
    QCOMPARE(w.app.state().loadFailed, 1);
    QCOMPARE(w.app.state().resultsOnScreen, 0);
    QCOMPARE(w.app.state().currentLoaded, 0);

    // The reference is named even when its file cannot be read; the screen stays as it was.
    w.fake.dialogs.modalScripts.enqueue(typeFileName("none"));
    w.app.choose("MNU_File_Ref");
    QCOMPARE(w.app.state().loadedReferenceFile, QString("NONE.TKW"));
    QCOMPARE(w.app.state().resultsOnScreen, 0);
    // Two equal entries, one for each of the two commands.
    QCOMPARE(boxesOf(w.fake.dialogs),
             QStringList(2, "Disk Error | exclamation | File 'NONE.TKW' not found!"));

    // Leaving the dialog is not a failed load: the remembered reference name stays and no box is
    // added.
    w.fake.dialogs.modalScripts.enqueue(leaveFileDialog);
    w.app.choose("MNU_File_Ref");
    QCOMPARE(w.app.state().loadedReferenceFile, QString("NONE.TKW"));
    QCOMPARE(w.fake.dialogs.boxes.size(), 2);
}

void TestRecords::startUpWithSetupFile_data()
{
    QTest::addColumn<QByteArray>("setup"); // null: no file
    // 1 when the setup file is missing or cannot be read to the end, 0 when unusable values in it
    // are merely replaced.
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("testDrive");
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<int>("graphType");
    QTest::addColumn<QString>("reference");

    const qint64 grey = palette16(7);
    // The defaults without a setup file: drive C:, light grey, graph type 2 and no reference.
    QTest::newRow("no file") << QByteArray() << 1 << "C:" << grey << 2 << "";
    // What was read before the file broke off counts, so the drive is D:. The reference is not
    // loaded, although REF.TKW is there.
    QTest::newRow("two lines only")
        << QByteArray("REF.TKW\r\nD:\r\n") << 1 << "D:" << grey << 2 << "";
    // Text in place of a number stops the reading just like a missing line, and the 3 after it is
    // not used.
    QTest::newRow("colour not a number")
        << QByteArray("REF.TKW\r\nD:\r\nblue\r\n 3 \r\n") << 1 << "D:" << grey << 2 << "";
    // Both names are kept as written: "ref.tkw" finds REF.TKW, and "d:" stays in lower case. The
    // blanks around the numbers are those that saving writes.
    QTest::newRow("horizontal, black, reference")
        << QByteArray("ref.tkw\r\nd:\r\n 0 \r\n 3 \r\n") << 0 << "d:" << qint64(0) << 3 << "Ref";
    QTest::newRow("relative") << QByteArray("\r\nC:\r\n 0 \r\n 4 \r\n") << 0 << "C:" << qint64(0)
                              << 4 << "";
    // A drive line that is no letter and colon is unusable: the default drive, and the
    // rest of the file still counts.
    QTest::newRow("drive line of undecodable bytes")
        << QByteArray("ref.tkw\r\n\xC3\x28\x3A\r\n 0 \r\n 3 \r\n") << 0 << "C:" << qint64(0) << 3
        << "Ref";
    QTest::newRow("drive line a digit")
        << QByteArray("ref.tkw\r\n1:\r\n 0 \r\n 3 \r\n") << 0 << "C:" << qint64(0) << 3 << "Ref";
    QTest::newRow("drive line empty")
        << QByteArray("ref.tkw\r\n\r\n 0 \r\n 3 \r\n") << 0 << "C:" << qint64(0) << 3 << "Ref";
    // The line is refused as a whole and not cut to "D:".
    QTest::newRow("drive line with a folder") << QByteArray("ref.tkw\r\nD:\\TKW\r\n 0 \r\n 3 \r\n")
                                              << 0 << "C:" << qint64(0) << 3 << "Ref";
    QTest::newRow("drive line of two letters")
        << QByteArray("ref.tkw\r\nDD:\r\n 0 \r\n 3 \r\n") << 0 << "C:" << qint64(0) << 3 << "Ref";
    // Numbers out of range are replaced by the defaults without a beep, unlike the word "blue"
    // above, which is no number.
    QTest::newRow("negative colour, graph type 0, LF line ends")
        << QByteArray("\n\n-1\n0\n") << 0 << "C:" << grey << 2 << "";
}

void TestRecords::startUpWithSetupFile()
{
    QFETCH(QByteArray, setup);
    QFETCH(int, beeps);
    QFETCH(QString, testDrive);
    QFETCH(qint64, colour);
    QFETCH(int, graphType);
    QFETCH(QString, reference);

    FakePlatform fake;
    if (!setup.isNull())
        fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", setup);
    // The reference file is there in each row, so an empty reference means that start-up did not
    // load it.
    fake.writeHostFile("C:\\TKW\\REF.TKW", goodBenchmark("Ref\r\n"));
    // The program is built by hand here, because the files must be on the fake disk before
    // startUp() reads them.
    FakeApp app(fake);
    app.startUp();

    QCOMPARE(fake.dialogs.beeps, beeps);
    QCOMPARE(app.state().testDrive, testDrive);
    QCOMPARE(app.state().screenColour, colour);
    QCOMPARE(app.surface().backColour(), Colour(colour));
    QCOMPARE(app.state().graphType, graphType);
    QCOMPARE(app.results().computerName[REFERENCE], reference);
    // 310 is the first score goodBenchmark writes; a set that was not loaded has 0.
    QCOMPARE(app.results().cpu[REFERENCE], reference.isEmpty() ? 0.0 : 310.0);
    QCOMPARE(app.state().loadedReferenceFile, reference.isEmpty() ? QString() : "ref.tkw");
    QVERIFY(fake.dialogs.boxes.isEmpty());
}

// Starts the program with the real setup and reference files instead of made-up ones, so a change
// to either of them shows here.
void TestRecords::shippedSetupLoadsTheReference()
{
    FakePlatform fake;
    for (const char *name : {"TKWBENCH.INI", "REF486.TKW"})
        fake.writeHostFile(ProgramDir + "\\" + name, hostFile(DataDir + name));
    // The copy in the program's folder must match the one in the data folder byte for byte.
    QCOMPARE(hostFile(TKW_PROGRAM_DIR "/REF486.TKW"), hostFile(DataDir + "REF486.TKW"));
    FakeApp app(fake);
    app.startUp();

    QCOMPARE(fake.dialogs.beeps, 0);
    QVERIFY(fake.dialogs.boxes.isEmpty());
    QCOMPARE(app.state().testDrive, QString("C:"));
    QCOMPARE(app.state().screenColour, qint64(palette16(7)));
    QCOMPARE(app.state().graphType, 2);
    QCOMPARE(app.state().loadedReferenceFile, QString("REF486.TKW"));
    const BenchResults &results = app.results();
    QCOMPARE(results.computerName[REFERENCE], QString("Standard 486DX 33 MHz"));
    QCOMPARE(results.cpu[REFERENCE] + results.disk[REFERENCE] + results.video[REFERENCE], 900.0);
    const ComputerForm &form = app.referenceForm();
    QCOMPARE(form.info(2), QString("Microsoft Windows Version 3.10"));
    QCOMPARE(form.info(4), QString("Disk Operating System 6.22"));
    QCOMPARE(form.info(5), QString("CPU: 486 (with Math coprocessor)"));
    QCOMPARE(form.info(7), QString("Standard 486DX 33 MHz\rSmartdrive cache, 100Mb NEC harddisk, "
                                   "TSENG4000 video, Windows 3.1\r\rTested drive =>C:"));
    // Loading a reference leaves the current form with its standard text.
    QVERIFY(app.currentForm().info(7) == "No User info has been input");
}

void TestRecords::settingTexts_data()
{
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<int>("graphType");
    QTest::addColumn<QString>("reference");
    // The last three characters of the number written with a leading blank for its sign: 12632256
    // gives "256" and 16777215 gives "215", while 0 has just two characters and stays " 0".
    QTest::addColumn<QString>("colourText");
    QTest::addColumn<QString>("rest");

    QTest::newRow("light grey, vertical")
        << qint64(12632256) << 2 << "Ref"
        << "256"
        << "Graph type = Vertical Graph\rLoaded Reference Computer= Ref";
    QTest::newRow("black, horizontal")
        << qint64(0) << 3 << ""
        << " 0"
        << "Graph type = Horizontal Graph\rLoaded Reference Computer= ";
    QTest::newRow("relative") << qint64(0) << 4 << "Ref"
                              << " 0"
                              << "Graph type = Relative Graph\rLoaded Reference Computer= Ref";
    // Graph type 7 has no name, and the line break belongs to the name. The next text therefore
    // follows on the same line.
    QTest::newRow("white, other graph type") << qint64(16777215) << 7 << "Ref"
                                             << "215"
                                             << "Graph type = Loaded Reference Computer= Ref";
}

void TestRecords::settingTexts()
{
    QFETCH(qint64, colour);
    QFETCH(int, graphType);
    QFETCH(QString, reference);
    QFETCH(QString, colourText);
    QFETCH(QString, rest);

    RunWindow w;
    w.app.state().testDrive = QStringLiteral("D:");
    w.app.state().screenColour = colour;
    w.app.state().graphType = graphType;
    w.app.results().computerName[REFERENCE] = reference;
    w.fake.dialogs.answers.enqueue(MsgAnswer::Cancel);
    w.app.choose("MNU_Opties_Bekijkinst");
    w.app.choose("MNU_Opties_BewaarInst");

    const QString text = "Testdrive = D:\rScreencolor = nr." + colourText + "\r" + rest;
    // Both commands show the same settings, but the save question spells ScreenColor with a
    // capital C and adds its question after an empty line.
    QCOMPARE(
        boxesOf(w.fake.dialogs),
        (QStringList{"Current setup | information | " + text,
                     "Save Setup | none | " + QString(text).replace("Screencolor", "ScreenColor") +
                         "\r\rAre you shure to save current setup?"}));
    QCOMPARE(w.fake.dialogs.boxes.at(1).buttons, MsgButtons::OkCancel);
}

void TestRecords::saveSetupWritesFourLines_data()
{
    QTest::addColumn<QString>("graphItem");
    QTest::addColumn<int>("graphType");
    QTest::newRow("horizontal") << "MNU_Opties_Lijngrafiek" << 3;
    QTest::newRow("relative") << "MNU_Opties_Verhoudingsgrafiek" << 4;
}

void TestRecords::saveSetupWritesFourLines()
{
    QFETCH(QString, graphItem);
    QFETCH(int, graphType);

    RunWindow w;
    w.app.state().loadedReferenceFile = QStringLiteral("BENCH.TKW");
    w.app.state().testDrive = QStringLiteral("D:");
    w.app.state().screenColour = 0;
    w.app.choose(graphItem);
    // With a closing backslash here and without one in savesThroughLinksAndRefuseReadOnlyFiles;
    // both must lead to the same file.
    w.app.state().setupDir = QStringLiteral("C:\\TKW\\");
    // No answer is queued, and the question then lets the save go ahead; only a queued Cancel
    // stops it.
    w.app.choose("MNU_Opties_BewaarInst");

    // Reference file, drive, colour and graph type, in the order start-up reads them. A number has
    // a blank on either side, so 3 becomes " 3 ".
    QCOMPARE(hostFile(w.fake.hostPath("C:\\TKW\\TKWBENCH.INI")),
             QByteArray("BENCH.TKW\r\nD:\r\n 0 \r\n ") + QByteArray::number(graphType) + " \r\n");
    QCOMPARE(w.fake.dialogs.beeps, 0);

    // The saved setup is what the next start reads.
    FakePlatform next;
    next.writeHostFile("C:\\TKW\\TKWBENCH.INI", hostFile(w.fake.hostPath("C:\\TKW\\TKWBENCH.INI")));
    FakeApp again(next);
    again.startUp();
    QCOMPARE(again.state().screenColour, qint64(0));
    QCOMPARE(again.state().graphType, graphType);
    QCOMPARE(again.state().testDrive, QString("D:"));
    QCOMPARE(next.dialogs.boxes.size(), 1); // BENCH.TKW is not there
}

// First the user declines, then the disk refuses. The old file must survive both, and only the
// second is an error.
void TestRecords::saveSetupCancelAndFailure()
{
    RunWindow w;
    const QString ini = w.fake.hostPath("C:\\TKW\\TKWBENCH.INI");
    w.fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", "old\r\n");
    w.fake.dialogs.answers.enqueue(MsgAnswer::Cancel);
    w.app.choose("MNU_Opties_BewaarInst");
    QCOMPARE(hostFile(ini), QByteArray("old\r\n"));

    w.fake.fs.setDriveFlags('C', true, false);
    w.app.choose("MNU_Opties_BewaarInst");
    QCOMPARE(hostFile(ini), QByteArray("old\r\n"));
    // One beep in all: cancelling made none.
    QCOMPARE(w.fake.dialogs.beeps, 1);
    QCOMPARE(boxOf(w.fake.dialogs.boxes.last()),
             QString("Disk Error nr: 75 | exclamation | Could not save file!"));
}

void TestRecords::savesThroughLinksAndRefuseReadOnlyFiles_data()
{
    QTest::addColumn<QString>("file"); // in C:\TKW
    QTest::addColumn<bool>("link");    // to C:\KEEP\<file>
    QTest::addColumn<QString>("box");  // empty: saved

    QTest::newRow("setup file through a link") << "TKWBENCH.INI" << true << "";
    // The setup save puts an error number in the title, while the benchmark save shows the same
    // text with an empty title.
    QTest::newRow("setup file of mode 0444")
        << "TKWBENCH.INI" << false << "Disk Error nr: 70 | exclamation | Could not save file!";
    QTest::newRow("benchmark file through a link") << "X.TKW" << true << "";
    QTest::newRow("benchmark file of mode 0444")
        << "X.TKW" << false << " | exclamation | Could not save file!";
}

void TestRecords::savesThroughLinksAndRefuseReadOnlyFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, link);
    QFETCH(QString, box);

    if (!link && ::geteuid() == 0)
        QSKIP("root may write a file of mode 0444; run the tests as a user to see the refusal");
    RunWindow w;
    const QString name = w.fake.hostPath("C:\\TKW\\" + file);
    // name is where the program saves, real is where the bytes lie. Without a link they are the
    // same file.
    const QString real = link ? w.fake.hostPath("C:\\KEEP\\" + file) : name;
    w.fake.writeHostFile(link ? "C:\\KEEP\\" + file : "C:\\TKW\\" + file, "old\r\n");
    if (link)
        QVERIFY(QFile::link(real, name));
    else
        QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Clears what start-up may have left, so that just the boxes of the save are looked at.
    w.fake.dialogs.boxes.clear();
    w.fake.dialogs.beeps = 0;

    if (file == "X.TKW") {
        // The function returns true for a successful save, so its result must agree with the
        // absence of a box.
        QCOMPARE(saveBenchmarkFile(w.app.context(), file), box.isEmpty());
    } else {
        w.app.state().setupDir = QStringLiteral("C:\\TKW");
        w.app.choose("MNU_Opties_BewaarInst");
    }

    QString failure;
    for (const FakeDialogService::Box &shown : std::as_const(w.fake.dialogs.boxes)) {
        // Saving the setup also shows its question, which has no icon; only a box with an
        // exclamation mark reports a failure.
        if (shown.icon == MsgIcon::Exclamation)
            failure = boxOf(shown);
    }
    QCOMPARE(failure, box);
    // The old bytes must be there exactly when a refusal is expected.
    QCOMPARE(hostFile(real) == "old\r\n", !box.isEmpty());
    // Saving must write through the link to its target and not put a plain file in its place.
    QCOMPARE(QFileInfo(name).isSymLink(), link);
    // Hidden files are counted too, so a temporary file left behind by the save would make this
    // more than 1.
    QCOMPARE(QDir(w.fake.hostPath("C:\\TKW")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestRecords::currentFormRefusalAndTitles()
{
    // Braces are needed, since w(QString()) would declare a function. The empty name stands for
    // having no current computer.
    RunWindow w{QString()};
    w.fake.writeHostFile("C:\\TKW\\X.TKW", goodBenchmark("Loaded one\r\n"));
    // A loaded reference must not be enough to open the current form.
    w.loadAs("Loading reference", QStringLiteral("X.TKW"));
    const QString f5 = "MNU_Info_Huidig";
    w.app.choose(f5);
    QCOMPARE(boxesOf(w.fake.dialogs),
             QStringList{"Current Computer Form | exclamation | You must first make a benchmark\r"
                         "(or load a new one from disk)\rbefore you can view the Form."});
    QVERIFY(w.app.currentForm().isHidden());

    w.loadAs("Load Benchmark file", QStringLiteral("X.TKW"));
    w.app.choose(f5);
    QVERIFY(w.app.currentForm().isVisible());
    QCOMPARE(w.app.currentForm().windowTitle(), QString("Computer: Loaded one"));
    QCOMPARE(w.app.currentForm().findChild<QLabel *>("LblInfo(5)")->text(), QString("Info 5"));

    w.app.currentForm().findChild<QPushButton *>("Command1")->click();
    QVERIFY(w.app.currentForm().isHidden());
    w.app.state().currentFromFile = 0; // a test run
    w.app.choose(f5);
    QCOMPARE(w.app.currentForm().windowTitle(), QString("Current Computer Form"));
    // Still the one box of the first refusal: the later openings added none.
    QCOMPARE(w.fake.dialogs.boxes.size(), 1);
}

void TestRecords::referenceFormRefusal()
{
    RunWindow w;
    const QString f6 = "MNU_Info_Referentie";
    w.app.choose(f6);
    QCOMPARE(boxesOf(w.fake.dialogs),
             QStringList{"Reference computer | information | There is no Reference benchmark "
                         "loaded.\r"});
    QVERIFY(w.app.referenceForm().isHidden());
    // The name alone tells whether a reference is loaded, so setting it is enough to open the
    // form.
    w.app.results().computerName[REFERENCE] = QStringLiteral("Ref");
    w.app.choose(f6);
    QVERIFY(w.app.referenceForm().isVisible());
    QCOMPARE(w.app.referenceForm().windowTitle(), QString("SysInfo about Reference Computer"));
}

void TestRecords::noteRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("name");

    const QString earlier = EarlierNote;
    QTest::newRow("first line becomes the name") << "Fast box\nwith a big disk"
                                                 << "OK"
                                                 << "Fast box\r\nwith a big disk"
                                                 << "Fast box";
    QTest::newRow("long first line, no limit")
        << QString(40, 'x') << "OK" << QString(40, 'x') << QString(40, 'x');
    // The first line is empty, so the name is too, yet the note is accepted because it holds text.
    QTest::newRow("leading line break") << "\nrest"
                                        << "OK"
                                        << "\r\nrest"
                                        << "";
    // A rejected note leaves the earlier one, and its first line stays the name.
    QTest::newRow("cancel") << "Ignored"
                            << "Cancel" << earlier << "Earlier";
    QTest::newRow("empty") << ""
                           << "OK" << earlier << "Earlier";
}

// Enters a fixed note first and the row's note second, so that a rejected second note has
// something to fall back on.
void TestRecords::noteRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, notes);
    QFETCH(QString, name);

    RunWindow w;
    w.app.state().testDrive = QStringLiteral("D:");
    const QString addNote = "MNU_Info_Invoer";
    QString offered;
    QString driveLabel;
    w.fake.dialogs.modalScripts.enqueue(typeNote("Earlier\nnote"));
    // Reads the form while it is open, before the row's answer closes it.
    w.fake.dialogs.modalScripts.enqueue([&](QDialog *form) {
        offered = form->findChild<QPlainTextEdit *>("Text1")->toPlainText();
        driveLabel = form->findChild<QLabel *>("Test_Drive_Text")->text();
        QCOMPARE(form->windowTitle(), QString("Input Note to Current Computer form"));
        typeNote(typed, button)(form);
    });
    w.app.choose(addNote);
    w.app.currentForm().show();
    w.app.choose(addNote);

    QCOMPARE(offered, QString("Earlier\nnote"));
    QCOMPARE(driveLabel, QString("Tested drive = D:"));
    QCOMPARE(w.app.state().computerNotes, notes);
    QCOMPARE(w.app.currentForm().info(7), notes);
    QCOMPARE(w.app.results().computerName[CURRENT], name);
    // Through this command a cancelled or empty note keeps the earlier draft, while under File
    // Save the draft takes over the typed text even then.
    QCOMPARE(w.app.state().noteDraft,
             QString(typed.isEmpty() || button == "Cancel" ? EarlierNote
                                                           : QString(typed).replace("\n", "\r\n")));
    QCOMPARE(w.app.state().noteEntered, 1);
    QCOMPARE(w.fake.dialogs.hourglass, false);
    // Accepted notes keep the form loaded; a cancelled or empty one unloads it.
    QCOMPARE(w.app.findChild<Invoer *>("Invoer") != nullptr, notes != EarlierNote);
    QVERIFY(w.fake.dialogs.boxes.isEmpty());
}

// The two reasons to refuse a note, in turn: no results yet, and results that came from a file.
void TestRecords::noteRefusals()
{
    RunWindow w(QStringLiteral("Loaded Box"));
    w.app.state().resultsOnScreen = 0;
    const QString addNote = "MNU_Info_Invoer";
    w.app.choose(addNote);
    w.app.state().resultsOnScreen = 1;
    w.app.state().currentFromFile = 1;
    w.app.choose(addNote);
    const QString title = "Add Note to Computer Form | exclamation | ";
    // The name "Loaded Box" appears in upper case in the message.
    QCOMPARE(boxesOf(w.fake.dialogs),
             (QStringList{title + "No benchmark has been made.\rFirst run a benchmark\r",
                          title + "The information about computer 'LOADED BOX' has previous been "
                                  "input and cannot be changed!"}));
    QCOMPARE(w.fake.dialogs.modalShows, 0);
}

void TestRecords::windowsHoldTheirControls_data()
{
    QTest::addColumn<QString>("window");

    QTest::newRow("current computer form") << "CurrentForm";
    QTest::newRow("reference computer form") << "ReferenceForm";
    QTest::newRow("note input form") << "Invoer";
    QTest::newRow("file dialog") << "FileForm";
}

void TestRecords::windowsHoldTheirControls()
{
    QFETCH(QString, window);

    RunWindow w;
    // The real reference file is used so that the labels are measured with texts of realistic
    // length.
    w.fake.writeHostFile("C:\\TKW\\REF486.TKW", hostFile(DataDir + "REF486.TKW"));
    w.loadAs("Loading reference", QStringLiteral("REF486.TKW"));
    // The cast gives the last two branches a common type; pointers to two different form classes
    // could not be combined in one expression.
    QDialog *shown = window == "CurrentForm"     ? &w.app.currentForm()
                     : window == "ReferenceForm" ? &w.app.referenceForm()
                     : window == "Invoer" ? static_cast<QDialog *>(&noteForm(w.app.context()))
                                          : &w.app.fileForm();
    // Gives the current form the same texts, since a form without a loaded set would have little
    // to measure.
    if (window == "CurrentForm")
        for (int k = 2; k <= 14; ++k)
            w.app.currentForm().setInfo(k, w.app.referenceForm().info(k));

    // Nothing sticks out of its window or frame, and a label shows all its text: a
    // one-line label by the ink of its text (it may be a little lower than the font's line),
    // a wrapped one by the lines it breaks into.
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        // Asks whether the control would be seen if its window were open, so the window itself
        // need not be shown.
        if (!control->isVisibleTo(shown))
            continue;
        const QString name = control->objectName() + " " + control->metaObject()->className();
        // A control's geometry is in the coordinates of its parent, so it is compared with the
        // parent's area and not with the window's.
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(name));
        auto *label = qobject_cast<QLabel *>(control);
        if (!label || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
            // The rectangle may start elsewhere than the room, depending on how the text is
            // aligned. It is moved to the room's corner so that just its size counts.
            const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, label->text());
            QVERIFY2(room.contains(needed.translated(room.topLeft() - needed.topLeft())),
                     qPrintable(name + ": " + label->text()));
        } else {
            // When a label has a buddy, the ampersand marks the shortcut key and is not drawn, so
            // it must not add to the width.
            const QString text =
                label->buddy() ? QString(label->text()).remove('&') : label->text();
            QVERIFY2(metrics.tightBoundingRect(text).width() <= room.width(),
                     qPrintable(name + ": " + label->text()));
        }
    }
}

void TestRecords::startUpLoadsAreWhole_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::newRow("reference of the setup file") << "";
    QTest::newRow("file on the command line") << "CUT.TKW";
}

// A file that breaks off at start-up must leave both sets as empty as if it had not been there,
// whether the setup file or the command line names it.
void TestRecords::startUpLoadsAreWhole()
{
    QFETCH(QString, commandLine);

    FakePlatform fake;
    // Has to be set before startUp(), which acts on it.
    fake.platform().commandLine = commandLine;
    fake.writeHostFile("C:\\TKW\\TKWBENCH.INI", "CUT.TKW\r\nC:\r\n 1 \r\n 2 \r\n");
    // Ends after line 15: no drive line, no notes.
    fake.writeHostFile("C:\\TKW\\CUT.TKW", benchmark("TKW Benchmark 3.0", " 9  9  9 ", ""));
    FakeApp app(fake);
    app.startUp();

    QCOMPARE(boxesOf(fake.dialogs),
             QStringList{"Error opening file | exclamation | No TKW-Benchmark file."});
    // The file holds three complete scores of 9, so a 0 shows that they were not taken over before
    // the end of the file was checked.
    for (int set : {CURRENT, REFERENCE}) {
        QCOMPARE(app.results().cpu[set], 0.0);
        QCOMPARE(app.results().video[set], 0.0);
        QVERIFY(app.results().computerName[set].isEmpty());
    }
    QVERIFY(app.currentForm().info(5).isEmpty());
    QVERIFY(app.referenceForm().info(5).isEmpty());
    QVERIFY(app.state().computerNotes.isEmpty());
    QCOMPARE(app.state().resultsOnScreen, 0);
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
