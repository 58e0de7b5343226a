/*
 * Feeds a simulated machine damaged, oversized and unreadable files as well as odd typed names,
 * and checks that the program answers with the expected messages and carries on. Each test runs
 * once per row of its data function and builds its own Machine, so no state passes between rows. A
 * row's input is put on the fake disk before the program starts, then the test starts the program,
 * triggers the menu command if there is one, and compares the recorded boxes and the program's
 * state. The check of the screen comes last because it changes the state it works on.
 */
#include "reliability.h"

#include "common/testclasses.h"
#include "output/fileform.h"
#include "platform/ui/drawingsurface.h"
#include "sysinfo/frmmenus.h"
#include "sysinfo/systemquery.h"
#include "tools/viewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>

namespace {
// The length is given because the data holds zero bytes, the first at the very start. Without it
// the constructor would stop there and the content would be empty.
const QByteArray Garbage("\x00\xff\x01\x80\x9d\xfe\x1b[2J\x00\xc3\x28", 13);
const QByteArray MegaLine(1024 * 1024, 'x');
// A line of 1 MB that leaves room for the rest in a file of at most 1 MiB.
const QByteArray LongLine(1000 * 1000, 'x');
// Contents that put something other than a small plain file at the name.
const QByteArray Fifo("<fifo>");
// Like Fifo, this is only a marker: putFile compares the content with it and makes the special
// file, so these bytes never reach the disk.
const QByteArray LinkToDevZero("<link to /dev/zero>");
// One byte above 1 MiB (1,048,577), so a file that contains it is over the bound whatever else it
// holds.
const QByteArray OverMiB(1024 * 1024 + 1, 'x');

// Every line, the last one too, ends in CR LF, so the number of line ends equals count: "REM"
// 10000 times is 50,000 bytes with 10,000 line ends. A count of 0 returns a null array, which
// putFile would take for a directory.
QByteArray manyLines(const QByteArray &line, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + "\r\n";
    return text;
}

// Puts content at dosPath; a null content makes a directory of that name, Fifo a FIFO
// and LinkToDevZero a symbolic link to /dev/zero.
void putFile(Machine &m, const QString &dosPath, const QByteArray &content)
{
    const QString host = m.fake.hostPath(dosPath);
    // Null and empty differ here: QByteArray() makes a directory, while QByteArray("") falls
    // through to the last branch and writes an empty file. Testing with isEmpty() would turn the
    // empty file rows into directories.
    if (content.isNull()) {
        QDir().mkpath(host);
    } else if (content == Fifo) {
        QDir().mkpath(QFileInfo(host).path());
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here, so a reader that opens it like a plain file would hang the test. A failed QCOMPARE
        // in this helper is recorded but returns only from the helper; the calling test goes on.
        QCOMPARE(::mkfifo(QFile::encodeName(host).constData(), 0600), 0);
    } else if (content == LinkToDevZero) {
        QDir().mkpath(QFileInfo(host).path());
        // The device never reaches an end of file, so code that reads until the end would not
        // finish.
        QVERIFY(QFile::link("/dev/zero", host));
    } else
        m.fake.writeHostFile(dosPath, content);
}

// Gives the texts in the order in which the boxes were recorded, so comparing the whole list
// checks their number and sequence too.
QStringList boxTexts(const Machine &m)
{
    QStringList texts;
    for (const auto &box : m.fake.dialogs.boxes)
        texts << box.text;
    return texts;
}

// The screen still takes a full drawing of the results.
bool screenUsable(Machine &m)
{
    // Forces the state in which results are shown, whatever the test did before. This and the
    // graph type stay changed afterwards, so a test must compare its own state before it calls
    // this function.
    m.app.state().resultsOnScreen = 1;
    m.app.setGraphType(3);
    // Type 2 comes after type 3, so this call is a real change of type whichever one the test left
    // behind.
    m.app.setGraphType(2);
    const QStringList drawn = m.drawnTexts();
    // The list is searched for whole entries: a drawn "1000" would not count as "100".
    return drawn.contains("TOTAL") && drawn.contains("100");
}
} // namespace

// Hostile and broken input: benchmark, setup, system and configuration files, and typed
// names.
class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void badBenchmarkFiles_data();
    void badBenchmarkFiles();
    void badSetupFiles_data();
    void badSetupFiles();
    void badSystemIni_data();
    void badSystemIni();
    void badConfigFiles_data();
    void badConfigFiles();
    void badTypedNames_data();
    void badTypedNames();
};

void TestBadInput::badBenchmarkFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // null: a directory
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("cpu");

    // The rows expect this message, followed by the next one, when the first line is something
    // other than the header. With a good header but unusable contents, and for an empty file, only
    // the next one appears.
    const QString sorry = "Sorry, the file is not a TKW-Benchmark 3.0 file.";
    const QString noFile = "No TKW-Benchmark file.";
    const QByteArray scores = " 310  220  130 ";
    QTest::newRow("empty file") << QByteArray("") << "bad" << QStringList{noFile} << "Before"
                                << 1.0;
    QTest::newRow("only a header")
        << QByteArray("TKW Benchmark 3.0\r\n") << "bad" << QStringList{noFile} << "Before" << 1.0;
    // The replacement relies on the header line that benchmarkFile writes. If that text changed,
    // replace() would find nothing and the row would test an ordinary file without failing.
    QByteArray trailing = benchmarkFile(scores, "Old PC\r\n");
    trailing.replace("3.0\r\n", "3.0   \t \r\n");
    QTest::newRow("header with trailing blanks")
        << trailing << "bad" << QStringList() << "Old PC" << 310.0;
    QTest::newRow("binary garbage")
        << Garbage << "bad" << QStringList{sorry, noFile} << "Before" << 1.0;
    QTest::newRow("header of 1 MB") << LongLine + "\r\n" + benchmarkFile(scores, "") << "bad"
                                    << QStringList{sorry, noFile} << "Before" << 1.0;
    // The computer name comes from the first note line and is cut to 30 characters, so a million
    // come back as 30, while the scores are still read.
    QTest::newRow("note line of 1 MB") << benchmarkFile(scores, LongLine + "\r\n") << "bad"
                                       << QStringList() << QString(30, 'x') << 310.0;
    QTest::newRow("information line of 1 MB")
        << benchmarkFile(scores, "Old PC\r\n").replace("Info 5", LongLine) << "bad" << QStringList()
        << "Old PC" << 310.0;
    // Over the bound, the head tells what the file is; the drive is fine.
    QTest::newRow("file over 1 MiB") << benchmarkFile(scores, OverMiB + "\r\n") << "bad"
                                     << QStringList{noFile} << "Before" << 1.0;
    const QByteArray twoMiB(2 * 1024 * 1024, 'x');
    QTest::newRow("2 MiB with the header") << benchmarkFile(scores, "Old PC\r\n" + twoMiB) << "bad"
                                           << QStringList{noFile} << "Before" << 1.0;
    QTest::newRow("2 MiB without the header")
        << twoMiB << "bad" << QStringList{sorry, noFile} << "Before" << 1.0;
    // What cannot be read as a regular file counts as a drive failure: one box, without the
    // message about a missing benchmark file after it.
    QTest::newRow("a FIFO") << Fifo << "bad" << QStringList{"Diskdrive not ready!"} << "Before"
                            << 1.0;
    QTest::newRow("a link to /dev/zero")
        << LinkToDevZero << "bad" << QStringList{"Diskdrive not ready!"} << "Before" << 1.0;
    // Their sum, and so the TOTAL, is beyond the largest number.
    QTest::newRow("scores of 1e308") << benchmarkFile(" 1E308  1E308  1E308 ", "Huge\r\n") << "bad"
                                     << QStringList{noFile} << "Before" << 1.0;
    // Negative scores are finite, and so is their sum, so the file loads without a message.
    QTest::newRow("scores of -1") << benchmarkFile("-1 -1 -1 ", "Negative\r\n") << "bad"
                                  << QStringList() << "Negative" << -1.0;
    QTest::newRow("scores of NaN") << benchmarkFile(" NaN  NaN  NaN ", "Nan\r\n") << "bad"
                                   << QStringList{noFile} << "Before" << 1.0;
    // Unlike 1E308, this score alone is beyond a double, whose largest value is about 1.8E308. One
    // such score makes the whole file refused, though the other two are valid.
    QTest::newRow("scores of 1e999") << benchmarkFile(" 1E999  1  1 ", "Inf\r\n") << "bad"
                                     << QStringList{noFile} << "Before" << 1.0;
    QTest::newRow("scores as text") << benchmarkFile(" fast  faster  fastest ", "Text\r\n") << "bad"
                                    << QStringList{noFile} << "Before" << 1.0;
    QTest::newRow("10001 note lines")
        << benchmarkFile(scores, "Many\r\n" + manyLines("note", 10000)) << "bad" << QStringList()
        << "Many" << 310.0;
    QTest::newRow("a directory") << QByteArray() << "bad" << QStringList{"Diskdrive not ready!"}
                                 << "Before" << 1.0;
    // The file on the disk is valid and lies at BAD.TKW as in the other rows, so only the typed
    // name can cause the refusal.
    QTest::newRow("name DOS refuses") << benchmarkFile(scores, "Old PC\r\n") << "b|d"
                                      << QStringList{"Filename incorrect!"} << "Before" << 1.0;
}

// "&Load..." of a bad file: the command's message or what is valid, and a usable screen.
void TestBadInput::badBenchmarkFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, name);
    QFETCH(double, cpu);

    Machine m;
    putFile(m, "C:\\TKW\\BAD.TKW", content);
    m.start();
    // These marks show whether the load touched the current results: rows that expect a refusal
    // want "Before" and 1 back, so a bad file must not overwrite anything, even in part.
    m.app.results().computerName[CURRENT] = "Before";
    m.app.results().cpu[CURRENT] = 1;
    // The script has to be queued before the trigger, because the dialog opens and ends inside
    // that call.
    m.fake.dialogs.modalScripts.enqueue(typeFileName(typed));
    m.trigger("MNU_File_Open");

    QCOMPARE(boxTexts(m), boxes);
    QCOMPARE(m.app.results().computerName[CURRENT], name);
    QCOMPARE(m.app.results().cpu[CURRENT], cpu);
    QCOMPARE(m.app.state().loadFailed, boxes.isEmpty() ? 0 : 1);
    QVERIFY(screenUsable(m));
}

void TestBadInput::badSetupFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("setting"); // test drive, colour, graph type
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("box");

    // The settings that hold when nothing is taken from the file, in the order drive, colour,
    // graph type.
    const QString none = "C: 12632256 2";
    // What follows the reference name: the leading line end closes the name's line, then come
    // drive, colour and graph type.
    const QByteArray rest = "\r\nD:\r\n 255 \r\n 3 \r\n";
    QTest::newRow("empty file") << QByteArray("") << false << none << ""
                                << "";
    QTest::newRow("only a header") << QByteArray("REF.TKW\r\n") << false << none << ""
                                   << "";
    QTest::newRow("header with trailing blanks")
        << QByteArray("REF.TKW   \t\r\nD:  \r\n 255   \r\n 3  \r\n") << true << "D: 255 3"
        << "Reference PC"
        << "";
    QTest::newRow("binary garbage") << Garbage << false << none << ""
                                    << "";
    // With the rest added the file stays below 1 MiB, so the name is refused for itself and not
    // for the file's size. The other settings still apply.
    QTest::newRow("reference name of 1 MB") << LongLine + rest << true << "D: 255 3"
                                            << ""
                                            << "Filename incorrect!";
    QTest::newRow("colour of 1e308")
        << QByteArray("REF.TKW\r\nD:\r\n 1E308 \r\n 3 \r\n") << false << "D: 12632256 2"
        << ""
        << "";
    // The drive is taken before the numbers are checked, but colour and graph type go together:
    // 255 is valid here, yet the colour keeps its default because the type is out of range. The
    // reference file is not loaded either.
    QTest::newRow("graph type of 1e22")
        << QByteArray("REF.TKW\r\nD:\r\n 255 \r\n 1E22 \r\n") << false << "D: 12632256 2"
        << ""
        << "";
    // A negative colour is no failure: the file counts as complete, the default colour stays and
    // graph type 3 is taken.
    QTest::newRow("colour of -1") << QByteArray("REF.TKW\r\nD:\r\n-1 \r\n 3 \r\n") << true
                                  << "D: 12632256 3"
                                  << "Reference PC"
                                  << "";
    QTest::newRow("colour of NaN")
        << QByteArray("REF.TKW\r\nD:\r\n NaN \r\n 3 \r\n") << false << "D: 12632256 2"
        << ""
        << "";
    QTest::newRow("colour as text")
        << QByteArray("REF.TKW\r\nD:\r\n grey \r\n 3 \r\n") << false << "D: 12632256 2"
        << ""
        << "";
    QTest::newRow("10004 lines") << "REF.TKW" + rest + manyLines("more", 10000) << true
                                 << "D: 255 3"
                                 << "Reference PC"
                                 << "";
    QTest::newRow("a directory") << QByteArray() << false << none << ""
                                 << "";
    // The first four lines are valid, but over the bound nothing is used, not even the drive.
    QTest::newRow("file over 1 MiB") << "REF.TKW" + rest + OverMiB << false << none << ""
                                     << "";
    QTest::newRow("a FIFO") << Fifo << false << none << ""
                            << "";
    QTest::newRow("a link to /dev/zero") << LinkToDevZero << false << none << ""
                                         << "";
    QTest::newRow("name DOS refuses") << "RE|F.TKW" + rest << true << "D: 255 3"
                                      << ""
                                      << "Filename incorrect!";
}

// The setup file at start: what is valid is taken, a failure beeps once, and the
// window starts usable in every case.
void TestBadInput::badSetupFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, complete);
    QFETCH(QString, setting);
    QFETCH(QString, reference);
    QFETCH(QString, box);

    Machine m;
    putFile(m, "C:\\TKW\\TKWBENCH.INI", content);
    // The reference file is present and valid in every row, so an empty reference name can only
    // result from the setup file.
    putFile(m, "C:\\TKW\\REF.TKW", benchmarkFile(" 300  300  300 ", "Reference PC\r\n"));
    m.app.startUp();

    const AppState &state = m.app.state();
    // Works out to no beep only when the file is complete and no box is expected. An incomplete
    // file gives one beep, and so does a complete one whose reference name is refused, for example
    // "RE|F.TKW".
    QCOMPARE(m.fake.dialogs.beeps, complete == box.isEmpty() ? int(!complete) : 1);
    QCOMPARE(QString("%1 %2 %3").arg(state.testDrive).arg(state.screenColour).arg(state.graphType),
             setting);
    QCOMPARE(m.app.results().computerName[REFERENCE], reference);
    QCOMPARE(boxTexts(m).join("|"), box);
    QVERIFY(screenUsable(m));
}

void TestBadInput::badSystemIni_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");

    const QByteArray header = "[boot.description]\r\n";
    QTest::newRow("empty file") << QByteArray("") << "unknown";
    QTest::newRow("only a header") << header << "unknown";
    QTest::newRow("header with trailing blanks")
        << QByteArray("[boot.description]   \t\r\ndisplay.drv = vga.drv  \r\n") << "vga.drv";
    QTest::newRow("binary garbage") << Garbage << "unknown";
    QTest::newRow("garbage in the section") << header + Garbage + "\r\ndisplay.drv=vga.drv\r\n"
                                            << "vga.drv";
    // The value is cut to 254 characters, so a million come back as 254.
    QTest::newRow("value of 1 MB") << header + "display.drv=" + LongLine + "\r\n"
                                   << QString(254, 'x');
    QTest::newRow("key after 10000 lines")
        << header + manyLines("x=y", 10000) + "display.drv=vga.drv\r\n"
        << "vga.drv";
    QTest::newRow("a directory") << QByteArray() << "unknown";
    // The key stands near the top and is well formed, but a file over the bound yields no value at
    // all.
    QTest::newRow("file over 1 MiB") << header + "display.drv=vga.drv\r\n" + OverMiB << "unknown";
    QTest::newRow("a FIFO") << Fifo << "unknown";
    QTest::newRow("a link to /dev/zero") << LinkToDevZero << "unknown";
    // The text is a value and not a file name, so characters that a DOS name may not contain pass
    // unchanged.
    QTest::newRow("characters DOS refuses") << header + "display.drv=a|b<c>*?\r\n"
                                            << "a|b<c>*?";
}

// System.ini's values reach the system information window as they are, cut to the
// buffer, or "unknown".
void TestBadInput::badSystemIni()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);

    Machine m;
    putFile(m, "C:\\TKW\\WINDOWS\\SYSTEM.INI", content);
    m.start();
    // The value is checked twice, from the reader itself and as shown in the window, so a failure
    // tells which of the two went wrong.
    QCOMPARE(systemIniValue(m.fake.platform(), "boot.description", "display.drv"), value);
    QCOMPARE(m.app.frmMenus().info(8), "Video Driver: " + value);
    QVERIFY(m.fake.dialogs.boxes.isEmpty());
    QVERIFY(screenUsable(m));
}

void TestBadInput::badConfigFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // Counts line ends in the viewer's text, not in the file: garbage and the 1 MB line have none
    // on the disk, yet show 1 because the viewer's text ends its last line.
    QTest::addColumn<int>("lines"); // in the viewer; -1: no viewer
    QTest::addColumn<QString>("box");

    QTest::newRow("empty file") << QByteArray("") << 0 << "";
    QTest::newRow("only a header") << QByteArray("@ECHO OFF\r\n") << 1 << "";
    QTest::newRow("header with trailing blanks") << QByteArray("@ECHO OFF   \r\n") << 1 << "";
    QTest::newRow("binary garbage") << Garbage << 1 << "";
    QTest::newRow("a line of 1 MB") << MegaLine << 1 << "";
    QTest::newRow("10000 lines") << manyLines("REM", 10000) << 10000 << "";
    QTest::newRow("a directory") << QByteArray() << -1 << "Could not find c:\\Autoexec.bat";
    QTest::newRow("a FIFO") << Fifo << -1 << "Could not find c:\\Autoexec.bat";
    QTest::newRow("a link to /dev/zero")
        << LinkToDevZero << -1 << "Could not find c:\\Autoexec.bat";
    // The viewer's bound is higher than that of the other readers: 1 MiB in one line still opens,
    // 17 MiB does not.
    QTest::newRow("17 MB") << QByteArray(17 * 1024 * 1024, 'x') << -1 << "File too large to view.";
}

// The viewer opens what it can read and saves it back; what it cannot read gives the
// command's message and no window.
void TestBadInput::badConfigFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);
    QFETCH(QString, box);

    Machine m;
    putFile(m, "C:\\AUTOEXEC.BAT", content);
    m.start();
    m.trigger("Autoexec_Bat");
    QCOMPARE(boxTexts(m).join("|"), box);
    // The lookup gives null when no such window exists, which is how the unreadable rows are told
    // apart.
    Viewer *viewer = m.app.findChild<Viewer *>("Viewer");
    if (lines < 0) {
        QVERIFY(!viewer);
        QVERIFY(screenUsable(m));
        return;
    }
    QVERIFY(viewer);
    const QString text = viewer->text();
    QCOMPARE(text.count("\r\n"), lines);
    viewer->findChild<QAction *>("save")->trigger();
    QCOMPARE(m.lastBox(), " | none | AUTOEXEC.BAT is successfully saved!");
    // The empty file must pass this too, so saving a text without lines still leaves at least one
    // byte on the disk.
    QCOMPARE(QString::fromUtf8(m.hostBytes("C:\\AUTOEXEC.BAT")).size() > 0, true);
    viewer->close();
    QVERIFY(screenUsable(m));
}

void TestBadInput::badTypedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");       // the last one of the command
    QTest::addColumn<QString>("directory"); // the dialog's afterwards

    const QString tkw = "C:\\TKW";
    QTest::newRow("empty text") << ""
                                << "" << tkw;
    QTest::newRow("a good name") << "old"
                                 << "" << tkw;
    // DOS would drop the blanks; here they stay part of the name, which is not found.
    QTest::newRow("trailing blanks") << "old   "
                                     << "File 'OLD   .TKW' not found!" << tkw;
    // Latin-1 turns each byte into one character; decoded as UTF-8, the last byte would be
    // replaced.
    QTest::newRow("binary garbage")
        << QString::fromLatin1("\x01\x7f\xff") << "Filename incorrect!" << tkw;
    // The name box holds at most 32767 characters.
    const QString longest(32767, 'x');
    // Of 1,048,576 typed characters 32,767 remain, and the extension is added after that cut, so
    // the name in the message has 32,771.
    QTest::newRow("a name of 1 MB")
        << QString(MegaLine) << "Filename to long: '" + longest + ".TKW'" << tkw;
    // With the file name this is 30,008 characters, which the name box keeps whole, so the
    // complaint is about the path and not the length.
    const QString longPath(30000, 'x');
    QTest::newRow("a path of 30000 characters") << longPath + "\\old.tkw"
                                                << "Ongeldig path: '" + longPath + "'" << tkw;
    QTest::newRow("a directory") << "windows"
                                 << ""
                                 << "C:\\TKW\\WINDOWS";
    // The dialog starts one level below the root, so three of the four steps lead nowhere and it
    // stops at the root without a message.
    QTest::newRow("up to the root") << "..\\..\\..\\.."
                                    << ""
                                    << "C:\\";
    // The message names the path without its drive letter and file name, and the dialog stays
    // where it was.
    QTest::newRow("a missing directory") << "c:\\nothere\\x.tkw"
                                         << "Ongeldig path: '\\nothere'" << tkw;
    QTest::newRow("a drive that is missing") << "q:"
                                             << "Device unavailable" << tkw;
    QTest::newRow("name DOS refuses") << "b|d"
                                      << "Filename incorrect!" << tkw;
    QTest::newRow("only a colon") << ":"
                                  << "Filename incorrect!" << tkw;
    QTest::newRow("a pattern") << "*.*"
                               << "" << tkw;
}

// Whatever is typed, "&Load..." ends with the dialog's or the reader's message, or
// the file, and the dialog stays in a directory that exists.
void TestBadInput::badTypedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, directory);

    Machine m;
    putFile(m, "C:\\TKW\\OLD.TKW", benchmarkFile(" 310  220  130 ", "Old PC\r\n"));
    m.start();
    m.fake.dialogs.modalScripts.enqueue(typeFileName(typed));
    m.trigger("MNU_File_Open");

    // Without any box the index is -1, for which value() returns an empty string, matching rows
    // that expect no message; last() would need a non-empty list.
    QCOMPARE(boxTexts(m).value(boxTexts(m).size() - 1), box);
    QCOMPARE(m.app.fileForm().currentDirLabel(), directory);
    // The label is only text, so the file system's own current directory is checked as well.
    QVERIFY(m.fake.fs.isDirectory(m.fake.fs.currentDirectory()));
    QVERIFY(screenUsable(m));
}

// The class carries Q_OBJECT inside a source file, so the moc output has to be included here,
// after the class definition it refers to.
TKW_TEST_CLASS(TestBadInput)

#include "badinput.moc"
