/*
 * Tests the benchmark's command line at several depths, from the parser alone, through the run,
 * check and compare functions called in this process, to the built program started as a child. An
 * in-process test sets the clock, files or conditions of a FakePlatform, hands a parsed command to
 * runScripted, runCheck or runCompare, then examines the status and the text caught in a
 * ScriptedOutput. The scores come from the fake clock's steps, so a second fake with the same step
 * function repeats them and two output forms can be compared. A saved file is read back through a
 * FakeApp built on the same fake. Child processes are kept for what needs a real one: exit codes,
 * terminals, raw file name bytes and failing output.
 */
#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/machinecheck.h"
#include "app/scriptedrun.h"
#include "bench/runprogress.h"
#include "common/fakeapp.h"
#include "output/fileform.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/hostname.h"
#include "platform/system/runconditions.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "records/benchmarkfile.h"
#include "results/showresults.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

// Qt Test keeps the values of a data table as meta types, so a column of this enum or of the clock
// function below needs its type declared here.
Q_DECLARE_METATYPE(CommandLine::Mode)
Q_DECLARE_METATYPE(std::function<double(long long)>)

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order they are declared. A slot ending in
    // _data is no test itself: it runs first and fills the table, and the slot of the same name
    // without the ending then runs once for each row.
    void parse_data();
    void parse();
    void repeatedRunGivesJsonWithTheMedian();
    void savedRunLoadsBackWithTheSameScores();
    void failedSaveNamesItsCause_data();
    void failedSaveNamesItsCause();
    void evenRepeatGivesTheLowerMiddleRun_data();
    void evenRepeatGivesTheLowerMiddleRun();
    void warmupRunsCountInNoScore();
    void checkSaysWhatToFix_data();
    void checkSaysWhatToFix();
    void autoRepeatRunsUntilSettled_data();
    void autoRepeatRunsUntilSettled();
    void progressTellsEveryRun_data();
    void progressTellsEveryRun();
    void progressLineWording_data();
    void progressLineWording();
    void progressLineOnATerminal_data();
    void progressLineOnATerminal();
    void conditionsAndWarningsOfARun();
    void jsonRunHasTheDocumentedSchema();
    void compareShowsBothFilesAsATable_data();
    void compareShowsBothFilesAsATable();
    void ratioIsTheSameInEveryOutput_data();
    void ratioIsTheSameInEveryOutput();
    void jsonValidatesAgainstTheReadme();
    void compareReportsTheReadersMessage();
    void compareTakesNamesFromTheShellsFolder();
    void compareOpensHostNamesByTheirBytes_data();
    void compareOpensHostNamesByTheirBytes();
    void hostNamesPassFromTheShellByTheirBytes();
    void unknownDriveIsAnError();
    void runBuildsNoMainWindow();
    void badCommandLineExitsWithStatusTwo_data();
    void badCommandLineExitsWithStatusTwo();
    void withoutDisplayWindowRefusesAndRunGoesOffscreen();
    void fullDiskIsAWriteError_data();
    void fullDiskIsAWriteError();
    void readerThatWentAwayEndsQuietly();
};

// Each row streams seven values in the order of the columns, and their types must match the
// columns, or Qt Test stops with an assertion. A string literal is accepted for a QString column.
void TestCli::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QString>("detail"); // file, tests or the error text
    QTest::addColumn<QString>("drive");
    QTest::addColumn<int>("repeat"); // -1 for auto
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("json");

    using M = CommandLine::Mode;
    QTest::newRow("no arguments") << QStringList() << M::Window << ""
                                  << "" << 1 << "" << false;
    QTest::newRow("plain file") << QStringList{"ref486.tkw"} << M::Window << "ref486.tkw"
                                << "" << 1 << "" << false;
    // A file name that the shell split at a blank is put together again: "my" and "pc.tkw" become
    // the one file "my pc.tkw".
    QTest::newRow("file with a blank") << QStringList{"my", "pc.tkw"} << M::Window << "my pc.tkw"
                                       << "" << 1 << "" << false;
    QTest::newRow("run all") << QStringList{"--run", "all"} << M::Run << "all"
                             << "" << 1 << "" << false;
    // Shows which values are normalised: the test name goes to lower case (CPU to cpu) and the
    // drive letter to upper case (d: to D:), while the save name keeps the case it was given.
    QTest::newRow("every option") << QStringList{"--run", "CPU",    "--drive", "d:",    "--repeat",
                                                 "5",     "--save", "X.TKW",   "--json"}
                                  << M::Run << "cpu"
                                  << "D:" << 5 << "X.TKW" << true;
    QTest::newRow("options before run")
        << QStringList{"--json", "--repeat", "3", "--run", "video"} << M::Run << "video"
        << "" << 3 << "" << true;
    QTest::newRow("repeat auto") << QStringList{"--run", "cpu", "--repeat", "auto"} << M::Run
                                 << "cpu"
                                 << "" << -1 << "" << false;
    // The = form is equal to the form with a separate word, and auto is recognised in either case.
    QTest::newRow("repeat Auto after =")
        << QStringList{"--run=all", "--repeat=Auto", "--json"} << M::Run << "all"
        << "" << -1 << "" << true;
    QTest::newRow("help") << QStringList{"--help"} << M::Help << ""
                          << "" << 1 << "" << false;
    QTest::newRow("version") << QStringList{"--version"} << M::Version << ""
                             << "" << 1 << "" << false;

    // From here on come the refusals. An error result keeps the default values in its other
    // fields, even for an option that was on the line: "--json" alone is refused and json is still
    // expected to be false, and "--repeat 3" refused beside --check leaves repeat at 1.
    QTest::newRow("unknown test") << QStringList{"--run", "gpu"} << M::Error
                                  << "unknown test: gpu (all, cpu, disk or video)"
                                  << "" << 1 << "" << false;
    QTest::newRow("missing value") << QStringList{"--run"} << M::Error << "--run needs a value"
                                   << "" << 1 << "" << false;
    // A word that is itself an option is not swallowed as the value of the one before it, so --run
    // is reported as having none.
    QTest::newRow("value is an option")
        << QStringList{"--run", "--json"} << M::Error << "--run needs a value"
        << "" << 1 << "" << false;
    QTest::newRow("unknown option") << QStringList{"--fast"} << M::Error << "unknown option: --fast"
                                    << "" << 1 << "" << false;
    QTest::newRow("bad drive") << QStringList{"--run", "disk", "--drive", "dd"} << M::Error
                               << "--drive needs a drive such as D:, not dd"
                               << "" << 1 << "" << false;
    QTest::newRow("repeat zero") << QStringList{"--run", "cpu", "--repeat", "0"} << M::Error
                                 << "--repeat needs a whole number from 1 to 1000 or auto, not 0"
                                 << "" << 1 << "" << false;
    QTest::newRow("repeat text") << QStringList{"--run", "cpu", "--repeat", "x"} << M::Error
                                 << "--repeat needs a whole number from 1 to 1000 or auto, not x"
                                 << "" << 1 << "" << false;
    QTest::newRow("options without run")
        << QStringList{"--json"} << M::Error << "these options need --run"
        << "" << 1 << "" << false;
    QTest::newRow("stray argument")
        << QStringList{"--run", "cpu", "extra"} << M::Error << "unexpected argument: extra"
        << "" << 1 << "" << false;

    QTest::newRow("short help") << QStringList{"-h"} << M::Help << ""
                                << "" << 1 << "" << false;
    QTest::newRow("short version") << QStringList{"-v"} << M::Version << ""
                                   << "" << 1 << "" << false;
    // The save name gets its extension when it has none: "run" becomes "run.TKW", the stem keeping
    // its lower case.
    QTest::newRow("values after =")
        << QStringList{"--run=cpu", "--repeat=4", "--drive=d:", "--save=run"} << M::Run << "cpu"
        << "D:" << 4 << "run.TKW" << false;
    // Help and version do not cut the parsing short. The rest of the line is still examined, and a
    // mistake in it wins over the request.
    QTest::newRow("version with a bad option")
        << QStringList{"--version", "--bogus"} << M::Error << "unknown option: --bogus"
        << "" << 1 << "" << false;
    QTest::newRow("help with a stray argument")
        << QStringList{"--help", "x.tkw"} << M::Error << "unexpected argument: x.tkw"
        << "" << 1 << "" << false;
    QTest::newRow("unknown short option") << QStringList{"-x"} << M::Error << "unknown option: -x"
                                          << "" << 1 << "" << false;
    QTest::newRow("save empty") << QStringList{"--run", "cpu", "--save", ""} << M::Error
                                << "--save needs a file name"
                                << "" << 1 << "" << false;
    // A save name may not lead out of the program's own folder. This row and the two after it try
    // the ways to do so: backslashes, a drive letter and a host path with slashes.
    QTest::newRow("save with folders")
        << QStringList{"--run", "cpu", "--save", "..\\..\\X.TKW"} << M::Error
        << "--save takes a file name without a drive or folder, not ..\\..\\X.TKW"
        << "" << 1 << "" << false;
    QTest::newRow("save with a drive")
        << QStringList{"--run", "cpu", "--save", "c:X.TKW"} << M::Error
        << "--save takes a file name without a drive or folder, "
           "not c:X.TKW"
        << "" << 1 << "" << false;
    QTest::newRow("save with a host folder")
        << QStringList{"--run", "cpu", "--save", "/tmp/X.TKW"} << M::Error
        << "--save takes a file name without a drive or folder, not /tmp/X.TKW"
        << "" << 1 << "" << false;
    // The extension is added before the length is judged, so the message quotes ABCDEFGHI.TKW
    // although only the nine letters were typed. The stem may have eight characters, as in DOS.
    // The wording must match to the letter, spelling included.
    QTest::newRow("save nine characters") << QStringList{"--run", "cpu", "--save", "ABCDEFGHI"}
                                          << M::Error << "Filename to long: 'ABCDEFGHI.TKW'"
                                          << "" << 1 << "" << false;
    QTest::newRow("save pattern") << QStringList{"--run", "cpu", "--save", "*.TKW"} << M::Error
                                  << "--save takes a file name, not the pattern *.TKW"
                                  << "" << 1 << "" << false;
    // The empty detail is a filler here: parse() does not look at it for the modes Compare, Check,
    // Help and Version.
    QTest::newRow("compare") << QStringList{"--compare", "a.tkw", "b.tkw", "--json"} << M::Compare
                             << ""
                             << "" << 1 << "" << true;
    QTest::newRow("compare one file")
        << QStringList{"--compare", "a.tkw"} << M::Error << "--compare needs two to eight sets"
        << "" << 1 << "" << false;
    QTest::newRow("compare with run") << QStringList{"--compare", "a", "b", "--run", "cpu"}
                                      << M::Error << "--run and --compare do not combine"
                                      << "" << 1 << "" << false;
    // Nine sets, a to i, are one more than the limit; the next row takes exactly eight, a to h,
    // and passes. With the row of a single file they pin the range of two to eight from the
    // outside and its upper end from the inside.
    QTest::newRow("compare nine sets")
        << QStringList{"--compare", "a", "b", "c", "d", "e", "f", "g", "h", "i"} << M::Error
        << "--compare needs two to eight sets"
        << "" << 1 << "" << false;
    // The sort key, like auto, is taken in either case: "Total" is accepted.
    QTest::newRow("compare eight sets sorted")
        << QStringList{"--compare", "a", "b", "c", "d", "e", "f", "g", "h", "--sort=Total"}
        << M::Compare << ""
        << "" << 1 << "" << false;
    QTest::newRow("sort without compare")
        << QStringList{"--sort", "cpu", "a"} << M::Error << "these options need --compare"
        << "" << 1 << "" << false;
    QTest::newRow("sort by an unknown test")
        << QStringList{"--compare", "a", "b", "--sort", "memory"} << M::Error
        << "--sort needs cpu, disk, video or total, not memory"
        << "" << 1 << "" << false;
    QTest::newRow("csv and json") << QStringList{"--compare", "a", "b", "--csv", "--json"}
                                  << M::Error << "--json, --csv and --markdown do not combine"
                                  << "" << 1 << "" << false;
    QTest::newRow("export to an unknown kind")
        << QStringList{"--compare", "a", "b", "--export", "lab.pdf"} << M::Error
        << "--export needs a name ending in .csv, .md, .html or .svg"
        << "" << 1 << "" << false;
    QTest::newRow("check") << QStringList{"--check", "--drive", "e:", "--json"} << M::Check << ""
                           << "E:" << 1 << "" << true;
    QTest::newRow("check with run") << QStringList{"--check", "--run", "cpu"} << M::Error
                                    << "--check runs no test; it does not combine with --run or "
                                       "--compare"
                                    << "" << 1 << "" << false;
    QTest::newRow("check with repeat")
        << QStringList{"--check", "--repeat", "3"} << M::Error << "these options need --run"
        << "" << 1 << "" << false;
    QTest::newRow("warmup without run")
        << QStringList{"--warmup", "2"} << M::Error << "these options need --run"
        << "" << 1 << "" << false;
    QTest::newRow("warmup text") << QStringList{"--run", "cpu", "--warmup", "x"} << M::Error
                                 << "--warmup needs a whole number from 0 to 100, not x"
                                 << "" << 1 << "" << false;
    // Written with = so that -1 reaches the range check as the value of --warmup; the message must
    // then quote it.
    QTest::newRow("warmup negative") << QStringList{"--run", "cpu", "--warmup=-1"} << M::Error
                                     << "--warmup needs a whole number from 0 to 100, not -1"
                                     << "" << 1 << "" << false;
}

// Parses the row's arguments and compares the fields. Only the meaning of detail changes with the
// mode; drive, repeat, save and json are compared for every row, so a row also proves that options
// not given keep their defaults.
void TestCli::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(QString, detail);
    QFETCH(QString, drive);
    QFETCH(int, repeat);
    QFETCH(QString, save);
    QFETCH(bool, json);

    const CommandLine command = parseCommandLine(arguments);
    QCOMPARE(command.mode, mode);
    // Which field detail is compared with depends on the mode, since error, file and tests are
    // separate members of the command. For the modes not named here nothing is compared.
    if (mode == CommandLine::Mode::Error)
        QCOMPARE(command.error, detail);
    else if (mode == CommandLine::Mode::Window)
        QCOMPARE(command.file, detail);
    else if (mode == CommandLine::Mode::Run)
        QCOMPARE(command.tests, detail);
    QCOMPARE(command.drive, drive);
    // Folds the two members into the one column: auto is shown as -1, which no accepted count can
    // be, as those start at 1.
    QCOMPARE(command.repeatAuto ? -1 : command.repeat, repeat);
    QCOMPARE(command.save, save);
    QCOMPARE(command.json, json);
}

// Runs the CPU test three times on a clock of changing pace, then works out least, middle and
// greatest from the runs listed in the JSON and compares them with the figures the program gives.
void TestCli::repeatedRunGivesJsonWithTheMedian()
{
    FakePlatform fake;
    // One CPU test reads the clock about 5000 times at 1 ms a read; the clock then slows
    // and speeds up, so the three repeats score differently.
    fake.clock.setStepFunction([](long long read) {
        return read < 5500 ? 0.001 : read < 12000 ? 0.0008 : 0.0012;
    });
    ScriptedOutput output;
    const CommandLine command = parseCommandLine({"--run", "cpu", "--repeat", "3", "--json"});
    QCOMPARE(runScripted(command, fake.platform(), output), 0);
    // An empty error stream means that this run gave no warning, and that nothing but the JSON was
    // written.
    QVERIFY2(output.err.isEmpty(), qPrintable(output.err));

    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(output.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject cpu = json["scores"]["cpu"].toObject();
    const QJsonArray runs = cpu["runs"].toArray();
    QCOMPARE(runs.size(), 3);
    QList<qint64> values;
    for (const QJsonValue &v : runs)
        values << v.toInteger();
    // The runs are listed in their own order, so they are sorted here before use. Of three sorted
    // values index 1 is the median, the first is the minimum and the last the maximum.
    std::sort(values.begin(), values.end());
    QCOMPARE(cpu["score"].toInteger(), values.at(1));
    QCOMPARE(cpu["min"].toInteger(), values.first());
    QCOMPARE(cpu["max"].toInteger(), values.last());
    // Guards the test itself: if two runs had the same score, a program that printed the minimum
    // or maximum as the median could still pass.
    QVERIFY(values.first() < values.at(1) && values.at(1) < values.last());
    QCOMPARE(json["repeat"].toInt(), 3);
    QCOMPARE(json["information"].toArray().size(), 13);
    // Only the CPU test ran, and a total is given only when all three tests have a score.
    QVERIFY(!json.object().contains("total"));
}

// Follows the scores through a whole round trip: from the run to its printed lines and its saved
// file, and from that file through the window's loader back into the results.
void TestCli::savedRunLoadsBackWithTheSameScores()
{
    FakePlatform fake;
    fake.clock.setStep(0.01);
    ScriptedOutput output;
    // The name is typed in lower case, but the file is made as RUN.TKW, which the message and the
    // load below rely on.
    const CommandLine command = parseCommandLine({"--run", "all", "--save", "run.tkw"});
    QCOMPARE(runScripted(command, fake.platform(), output), 0);
    const QStringList lines = output.out.split('\n', Qt::SkipEmptyParts);
    // Four lines in a fixed order, CPU, VIDEO, DISK and TOTAL. The comparisons with the loaded
    // scores below use these positions.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith("CPU "));
    QVERIFY(lines.at(1).startsWith("VIDEO "));
    QVERIFY(lines.at(2).startsWith("DISK "));
    QVERIFY(lines.at(3).startsWith("TOTAL "));
    // The save names its file both ways: the fake program folder is C:\TKW.
    QCOMPARE(
        output.err,
        QString("tkwbench: saved C:\\TKW\\RUN.TKW (%1)\n").arg(fake.hostPath("C:\\TKW\\RUN.TKW")));

    // Built on the same fake as the run, so that it sees the file the run wrote. It must be
    // started up before its form and results are used.
    FakeApp app(fake);
    app.startUp();
    // The title is set before the loader is called, as in the other tests here that load a file.
    app.fileForm().setWindowTitle("Load");
    loadBenchmarkFile(app.context(), "RUN.TKW");
    QCOMPARE(app.state().loadFailed, 0);
    // The loaded score is put back into the form of the printed line, so a single comparison shows
    // that printing, saving and loading agree.
    QCOMPARE(QString("CPU %1").arg(app.results().cpu[CURRENT]), lines.at(0));
    QCOMPARE(QString("VIDEO %1").arg(app.results().video[CURRENT]), lines.at(1));
    QCOMPARE(QString("DISK %1").arg(app.results().disk[CURRENT]), lines.at(2));
    QCOMPARE(app.results().computerName[CURRENT], QString("This computer"));
}

// Two ways for a save to fail: the file can be opened but no byte fits, or it cannot be opened for
// writing at all. Each must bring its own DOS error number and text.
void TestCli::failedSaveNamesItsCause_data()
{
    QTest::addColumn<qint64>("spaceLeft"); // bytes the disk takes; -1 no limit
    QTest::addColumn<int>("createError");  // opening a file for writing fails
    QTest::addColumn<QString>("line");

    // The casts are needed: a bare 0 is an int and would not match the column of type qint64. The
    // error code in the next row is cast to int for the same reason.
    QTest::newRow("full file system")
        << qint64(0) << 0 << "tkwbench: Could not save file! (Disk Error nr: 61: Disk full)";
    QTest::newRow("folder remounted read-only")
        << qint64(-1) << int(DosError::PathFileAccess)
        << "tkwbench: Could not save file! (Disk Error nr: 75: Path/File access error)";
}

// The window's box says what failed; the command line says why as well, and keeps the
// old file.
void TestCli::failedSaveNamesItsCause()
{
    QFETCH(qint64, spaceLeft);
    QFETCH(int, createError);
    QFETCH(QString, line);

    FakePlatform fake;
    fake.clock.setStep(0.01);
    // The old file is put there before the faults are set. The command below names it x.tkw, which
    // is the same file, as names are matched without regard to case.
    fake.writeHostFile("C:\\TKW\\X.TKW", "the user's old file\r\n");
    FileFaults faults;
    faults.spaceLeft = spaceLeft;
    faults.createError = createError;
    fake.files.setFaults(&faults);
    ScriptedOutput output;
    // The tests themselves succeed, and the status is 1 because of the save alone.
    QCOMPARE(
        runScripted(parseCommandLine({"--run", "cpu", "--save", "x.tkw"}), fake.platform(), output),
        1);
    // faults is declared after fake and so is destroyed before it; the fake must not be left
    // holding its address.
    fake.files.setFaults(nullptr);

    // The score is still printed on standard output when the save fails, so the measurement is not
    // lost.
    QVERIFY(output.out.startsWith("CPU "));
    QCOMPARE(output.err, line + '\n');
    QFile old(fake.hostPath("C:\\TKW\\X.TKW"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // A save that wrote straight into the old file would have emptied or cut it by now. The full
    // disk row is the one that would show this.
    QCOMPARE(old.readAll(), QByteArray("the user's old file\r\n"));
}

void TestCli::evenRepeatGivesTheLowerMiddleRun_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<std::function<double(long long)>>("step");

    // One CPU test reads the clock about 5000 times; each run here goes at its own pace.
    QTest::newRow("two runs") << 2 << std::function<double(long long)>([](long long read) {
        // The change of pace near the end of the first run makes the second score a little
        // different. Two equal runs could not show which of them was chosen.
        return read < 5500 ? 0.001 : 0.00095;
    });
    QTest::newRow("four runs") << 4 << std::function<double(long long)>([](long long read) {
        return read < 5500 ? 0.001 : read < 12000 ? 0.0008 : read < 17500 ? 0.0012 : 0.0009;
    });
}

// The score of an even count is a run that was measured, in the text, the JSON and the
// saved file alike.
void TestCli::evenRepeatGivesTheLowerMiddleRun()
{
    QFETCH(int, repeat);
    QFETCH(std::function<double(long long)>, step);

    // Both runs below share these options, and each adds only its own kind of output.
    const QStringList options{"--run", "cpu", "--repeat", QString::number(repeat)};
    FakePlatform jsonRun;
    // The step depends only on the number of the read, so this fake and savedRun further down go
    // through the same times and give the same scores. That lets the text and the saved file be
    // compared with the JSON.
    jsonRun.clock.setStepFunction(step);
    ScriptedOutput json;
    QCOMPARE(
        runScripted(parseCommandLine(options + QStringList{"--json"}), jsonRun.platform(), json),
        0);
    const QJsonObject cpu = QJsonDocument::fromJson(json.out.toUtf8())["scores"]["cpu"].toObject();
    QList<qint64> values;
    for (const QJsonValue &v : cpu["runs"].toArray())
        values << v.toInteger();
    QCOMPARE(values.size(), repeat);
    std::sort(values.begin(), values.end());
    // With the values sorted, two runs give index 0 and four runs give index 1, the lower of the
    // two in the middle.
    const qint64 lowerMiddle = values.at(repeat / 2 - 1);
    // An odd sum of the middle two means that their mean is no whole number. With 300 and 303,
    // say, the sum is 603 and the mean 301.5, so a program that averaged would not hit the
    // expected score. It also shows that the two differ.
    QVERIFY((lowerMiddle + values.at(repeat / 2)) % 2 != 0); // the mean would be no run
    QCOMPARE(cpu["score"].toInteger(), lowerMiddle);
    QCOMPARE(cpu["median"].toInteger(), lowerMiddle);
    QCOMPARE(cpu["count"].toInt(), repeat);

    FakePlatform savedRun;
    savedRun.clock.setStepFunction(step);
    ScriptedOutput text;
    QCOMPARE(runScripted(parseCommandLine(options + QStringList{"--save", "EVEN"}),
                         savedRun.platform(), text),
             0);
    // Matches a line such as "CPU 300 ±2.5 % (4 runs) min 290 max 310". The groups are score,
    // spread, count, minimum and maximum, in that order.
    const QRegularExpression line("^CPU (\\d+) \u00b1(\\d+\\.\\d) % \\((\\d+) runs\\) min (\\d+) "
                                  "max (\\d+)\n$");
    const QRegularExpressionMatch match = line.match(text.out);
    QVERIFY2(match.hasMatch(), qPrintable(text.out));
    QCOMPARE(match.captured(1).toLongLong(), lowerMiddle);
    QCOMPARE(match.captured(3).toInt(), repeat);
    // The JSON has the spread with more digits than the text, which shows one decimal. The same
    // rounding is applied here: 2.46 becomes 24.6, then 25, then 2.5.
    QCOMPARE(match.captured(2).toDouble(), std::round(cpu["spread"].toDouble() * 10) / 10);

    FakeApp app(savedRun);
    app.startUp();
    app.fileForm().setWindowTitle("Load");
    QVERIFY(loadBenchmarkFile(app.context(), "EVEN.TKW"));
    QCOMPARE(app.results().cpu[CURRENT], double(lowerMiddle));
}

// Warm-up runs are listed apart and counted in no score, spread, saved file or condition.
void TestCli::warmupRunsCountInNoScore()
{
    // The first run, the warm-up, goes at twice the pace of the two counted runs.
    const auto step = [](long long read) { return read < 5500 ? 0.0005 : 0.001; };
    FakePlatform fake;
    fake.clock.setStepFunction(step);
    ScriptedOutput json;
    // One warm-up and two counted runs, saved and printed as JSON in a single call, so that all
    // the results come from the same three runs.
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu", "--warmup", "1", "--repeat", "2",
                                           "--json", "--save", "WARM"}),
                         fake.platform(), json),
             0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root["warmup"].toInt(), 1);
    const QJsonObject cpu = root["scores"]["cpu"].toObject();
    // The warm-up has a list of its own beside runs, and count leaves it out: one entry there, two
    // here.
    const QJsonArray warmup = cpu["warmup"].toArray();
    const QJsonArray runs = cpu["runs"].toArray();
    QCOMPARE(warmup.size(), 1);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(cpu["count"].toInt(), 2);
    QCOMPARE(runs.at(0).toInteger(), runs.at(1).toInteger());
    // The warm-up is the fastest run of the three, so it would show at once as the maximum, and as
    // a spread above 0, if it were counted. The checks below depend on this difference.
    QVERIFY(warmup.at(0).toInteger() > runs.at(0).toInteger());
    QCOMPARE(cpu["score"].toInteger(), runs.at(0).toInteger());
    QCOMPARE(cpu["max"].toInteger(), runs.at(0).toInteger());
    // The counted runs are equal, so their spread is exactly 0.
    QCOMPARE(cpu["spread"].toDouble(), 0.0);

    FakeApp app(fake);
    app.startUp();
    app.fileForm().setWindowTitle("Load");
    QVERIFY(loadBenchmarkFile(app.context(), "WARM.TKW"));
    QCOMPARE(app.results().cpu[CURRENT], runs.at(0).toDouble());
}

namespace {
// Copies trees of the check's fixtures over one another into dir, the later ones winning.
void layTrees(const QTemporaryDir &dir, const QStringList &trees)
{
    // The order of the list matters: a file that is in several trees ends up as the last one has
    // it, and files found only in an earlier tree stay.
    for (const QString &tree : trees) {
        const QString root = TKW_TEST_DATA "/check/" + tree;
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString from = it.next();
            // What is left of the path after the root is the file's place within its tree; for a
            // file a/b in the tree it is "/a/b", which is put after the target folder.
            const QString to = dir.path() + from.mid(root.size());
            // QFile::copy makes no folders, so the file's folder has to be there first.
            QDir().mkpath(QFileInfo(to).path());
            // QFile::copy refuses to overwrite. Without this line the first tree would win instead
            // of the last.
            QFile::remove(to);
            QFile::copy(from, to);
        }
    }
}
} // namespace

// Each row describes a machine as it looks at two moments. What can be read at once, such as
// governor or power source, comes from the first; processor time only has a meaning as the growth
// between the two.
void TestCli::checkSaysWhatToFix_data()
{
    QTest::addColumn<QString>("start");     // laid over "ready" for both readings
    QTest::addColumn<QString>("later");     // laid over that for the second reading
    QTest::addColumn<QString>("drivePath"); // the folder the disk test would write in
    QTest::addColumn<QStringList>("wrong"); // the lines that are not ok
    QTest::addColumn<int>("status");

    QTest::newRow("ready") << ""
                           << "later"
                           << "/home/user/tkw" << QStringList() << 0;
    // The machine is the same as in the first row and only the folder differs, so the complaint
    // must come from looking up the file system that this path lies on.
    QTest::newRow("tmpfs drive")
        << ""
        << "later"
        << "/run/ram/tkw"
        << QStringList{"Drive: the drive C: is tmpfs: choose a disk drive with --drive or "
                       "Options > Other TestDrive"}
        << 2;
    QTest::newRow("powersave") << "powersave"
                               << "later"
                               << "/home/user/tkw"
                               << QStringList{"Governor: the processor runs in the governor "
                                              "\"powersave\": choose \"performance\" (cpupower "
                                              "frequency-set -g performance)"}
                               << 2;
    QTest::newRow("battery")
        << "battery"
        << "later"
        << "/home/user/tkw"
        << QStringList{"Power: the computer runs on battery: connect it to the mains"} << 2;
    // One cause gives two lines: the load average is read from the first tree, and the share of
    // busy processors, 3.9 of 4, is worked out from the difference between the trees.
    QTest::newRow("busy") << "busy"
                          << "busy-later"
                          << "/home/user/tkw"
                          << QStringList{"Load: the load average is 4.60 on 4 processors, which "
                                         "leaves a test no processor of its own: wait until "
                                         "other programs finish",
                                         "Other programs: they keep every processor busy (3.9 of "
                                         "4): close them or wait until they finish"}
                          << 2;
    // Only the second reading differs from the ready machine, since time taken by the hypervisor
    // shows in the growth of the counters.
    QTest::newRow("stolen time")
        << ""
        << "stolen-later"
        << "/home/user/tkw"
        << QStringList{"Stolen time: the hypervisor takes 5.0 % of this machine's processor "
                       "time: run when its host is quieter, or on a machine of its own"}
        << 2;
}

// --check against fixture trees: one line per condition, the verdict and the exit status,
// and the same as JSON.
void TestCli::checkSaysWhatToFix()
{
    QFETCH(QString, start);
    QFETCH(QString, later);
    QFETCH(QString, drivePath);
    QFETCH(QStringList, wrong);
    QFETCH(int, status);

    // Two folders stand for the same machine before and after a pause, so the test has the growth
    // of the counters without waiting for it. The second gets the row's later tree on top.
    QTemporaryDir first;
    QTemporaryDir second;
    layTrees(first, {"ready", start});
    layTrees(second, {"ready", start, later});
    const ConditionReader before(first.path());
    FakePlatform fake;
    fake.system.conditions = before.read(drivePath, 1, "xcb", ":0");
    // The counters only have a meaning as a difference: the later reading less the earlier one is
    // the processor time spent in between.
    fake.system.cpuStep = ConditionReader(second.path()).cpuTimes() - before.cpuTimes();

    ScriptedOutput text;
    QCOMPARE(runCheck(parseCommandLine({"--check", "--drive", "C:"}), fake.platform(), text),
             status);
    QStringList lines = text.out.split('\n');
    // Eight conditions, the verdict, and the empty piece that split leaves after the last newline.
    // The two calls of takeLast below remove the last two of these in that order, which leaves
    // just the conditions in lines.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeLast(), status == 0 ? QString("The machine is ready for benchmarking.")
                                           : QString("The machine is not ready for benchmarking: "
                                                     "fix what is said above."));
    QStringList notOk;
    for (const QString &line : lines) {
        // Takes everything after the first ": ", so "Load: ok (0.40 ...)" gives "ok (0.40 ...".
        // Later colons stay in the text, which matters for complaints that end in a piece of
        // advice.
        if (!line.section(": ", 1).startsWith("ok"))
            notOk << line;
    }
    QCOMPARE(notOk, wrong);
    // The loop above only looks at how a good line begins. For the ready machine the whole wording
    // is compared too, figures included.
    if (status == 0) {
        QCOMPARE(lines, (QStringList{"Load: ok (0.40 over the last minute on 4 processors)",
                                     "Other programs: ok (0.1 of 4 processors busy)",
                                     "Stolen time: ok (0.0 %)", "Governor: ok (performance)",
                                     "Power: ok (mains)", "Drive: ok (C: is ext4 on /dev/sda2)",
                                     "Display: ok (xcb)", "X server: ok (Xorg)"}));
    }

    ScriptedOutput json;
    QCOMPARE(
        runCheck(parseCommandLine({"--check", "--drive", "C:", "--json"}), fake.platform(), json),
        status);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root["ready"].toBool(), status == 0);
    const QJsonArray checks = root["checks"].toArray();
    QCOMPARE(checks.size(), lines.size());
    QStringList jsonNotOk;
    for (int i = 0; i < checks.size(); ++i) {
        // The JSON holds the same text without the name and colon in front, and its entries are in
        // the order of the printed lines, so one index serves for both.
        QCOMPARE(checks.at(i)["text"].toString(), lines.at(i).section(": ", 1));
        if (!checks.at(i)["ok"].toBool())
            jsonNotOk << lines.at(i);
    }
    QCOMPARE(jsonNotOk, wrong);
}

// The two rows stand for the two ends of auto: a clock that settles at the least count of 3 and
// one that runs on to the greatest, 15.
void TestCli::autoRepeatRunsUntilSettled_data()
{
    QTest::addColumn<std::function<double(long long)>>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("settled");

    // Every read takes the same time, so the runs have no spread to speak of and auto can stop as
    // soon as it has its three.
    QTest::newRow("steady clock") << std::function<double(long long)>([](long long) {
        return 0.001;
    }) << 3 << true;
    // Every run a little slower than the one before: the spread never falls to 3 %.
    QTest::newRow("ever slower clock") << std::function<double(long long)>([](long long read) {
        // The step grows in a straight line with the reads: 0.0005 at the start, 0.001 at read
        // 5000 and 0.0015 at read 10000.
        return 0.0005 * (1 + double(read) / 5000);
    }) << 15 << false;
}

void TestCli::autoRepeatRunsUntilSettled()
{
    QFETCH(std::function<double(long long)>, step);
    QFETCH(int, count);
    QFETCH(bool, settled);

    FakePlatform fake;
    fake.clock.setStepFunction(step);
    ScriptedOutput json;
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu", "--repeat", "auto", "--json"}),
                         fake.platform(), json),
             0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // With auto the key holds the word and not a number; the number of runs made is in count.
    QCOMPARE(root["repeat"].toString(), QString("auto"));
    const QJsonObject cpu = root["scores"]["cpu"].toObject();
    QCOMPARE(cpu["runs"].toArray().size(), count);
    QCOMPARE(cpu["count"].toInt(), count);
    QCOMPARE(cpu["settled"].toBool(), settled);
    // Ties the verdict to its rule: a spread of 3 % still counts as settled, and anything above
    // does not.
    QCOMPARE(cpu["spread"].toDouble() <= 3, settled);
    // The spread is not known beforehand, so the expected warning is built from the value in the
    // JSON, shown with one decimal.
    const QString warning =
        QString("tkwbench: warning: CPU: The score did not settle: its spread was %1 % after 15 "
                "runs, more than 3 %: compare with care\n")
            .arg(cpu["spread"].toDouble(), 0, 'f', 1);
    // The warning goes to standard error even when JSON is asked for, so standard output stays a
    // single JSON document. The same warning is also listed inside it.
    QCOMPARE(json.err, settled ? QString() : warning);
    QCOMPARE(root["warnings"].toArray().size(), settled ? 0 : 1);

    FakePlatform again;
    again.clock.setStepFunction(step);
    ScriptedOutput text;
    QCOMPARE(
        runScripted(parseCommandLine({"--run", "cpu", "--repeat", "auto"}), again.platform(), text),
        0);
    // With auto the line ends after the number of runs. The minimum and maximum that a fixed count
    // adds, as evenRepeatGivesTheLowerMiddleRun expects, are not there.
    QCOMPARE(text.out, QString("CPU %1 \u00b1%2 % (%3 runs)\n")
                           .arg(cpu["score"].toInteger())
                           .arg(cpu["spread"].toDouble(), 0, 'f', 1)
                           .arg(count));
}

void TestCli::progressTellsEveryRun_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<std::function<double(long long)>>("step");
    QTest::addColumn<QStringList>("runs"); // what each line says before its times

    const std::function<double(long long)> steady = [](long long) { return 0.001; };
    QTest::newRow("every test twice")
        << QStringList{"--run", "all", "--repeat", "2"} << steady
        << QStringList{"CPU 1/2", "CPU 2/2", "VIDEO 1/2", "VIDEO 2/2", "DISK 1/2", "DISK 2/2"};
    QTest::newRow("auto, settled after the least runs")
        << QStringList{"--run", "cpu", "--repeat", "auto", "--json"} << steady
        << QStringList{"CPU 1/3\u201315", "CPU 2/3\u201315", "CPU 3/3\u201315"};
    QStringList unsettled{"CPU 1/3\u201315", "CPU 2/3\u201315", "CPU 3/3\u201315"};
    // From the fourth run on, the least count is the run now starting, as any of them may be the
    // last: "4/4–15", "5/5–15" up to "14/14–15". The one arg() call fills both places. At run 15
    // both ends are the same, and a single number is left.
    for (int run = 4; run < 15; ++run)
        unsettled << QString("CPU %1/%1\u201315").arg(run);
    unsettled << "CPU 15/15";
    // Warm-up runs are part of the numbering: one and two make three in all.
    QTest::newRow("a warm-up run before the two that count")
        << QStringList{"--run", "video", "--warmup", "1", "--repeat", "2"} << steady
        << QStringList{"VIDEO 1/3", "VIDEO 2/3", "VIDEO 3/3"};
    // The warm-up moves both ends of the range by one, from 3 and 15 to 4 and 16.
    QTest::newRow("a warm-up run before auto")
        << QStringList{"--run", "cpu", "--warmup", "1", "--repeat", "auto"} << steady
        << QStringList{"CPU 1/4\u201316", "CPU 2/4\u201316", "CPU 3/4\u201316", "CPU 4/4\u201316"};
    QTest::newRow("auto, never settled") << QStringList{"--run", "cpu", "--repeat", "auto"}
                                         << std::function<double(long long)>([](long long read) {
                                                return 0.0005 * (1 + double(read) / 5000);
                                            })
                                         << unsettled;
}

// One line before every run, none inside one; the time gone only grows, the time in all is
// never less, and the line is gone before the results are printed.
void TestCli::progressTellsEveryRun()
{
    // Reads the lines that the fake progress display recorded during the run. A line that is
    // missing, doubled or out of order shows in the final comparison with the row's list.
    QFETCH(QStringList, options);
    QFETCH(std::function<double(long long)>, step);
    QFETCH(QStringList, runs);

    FakePlatform fake;
    fake.clock.setStepFunction(step);
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine(options), fake.platform(), output), 0);
    // Splits a line such as "CPU 2/5 · 0:14 of about 0:48" into what comes before the times and
    // the minutes and seconds of both times.
    const QRegularExpression line("^(.+) \u00b7 (\\d+):(\\d\\d) of about (\\d+):(\\d\\d)$");
    QStringList told;
    // Starts below any real value, so that a first line at 0:00 passes the comparison with the one
    // before.
    int lastElapsed = -1;
    double lastDone = -1;
    for (const FakeProgress::Shown &shown : fake.progress.shown) {
        const QRegularExpressionMatch match = line.match(shown.line);
        QVERIFY2(match.hasMatch(), qPrintable(shown.line));
        told << match.captured(1);
        const int elapsed = match.captured(2).toInt() * 60 + match.captured(3).toInt();
        const int total = match.captured(4).toInt() * 60 + match.captured(5).toInt();
        QVERIFY2(elapsed >= lastElapsed && total >= elapsed, qPrintable(shown.line));
        // The share done stays below 1 on every line, because a line is shown before its run and
        // that run is then still to come.
        QVERIFY(shown.done >= lastDone && shown.done >= 0 && shown.done < 1);
        lastElapsed = elapsed;
        lastDone = shown.done;
    }
    QCOMPARE(told, runs);
    // False means that the line was taken away by the end of the run and none was left standing.
    QVERIFY(!fake.progress.onShow);
}

void TestCli::progressLineWording_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("line");

    // Times are rounded to the nearest second: 14.2 gives 0:14 and 47.6 gives 0:48. As least and
    // most are both 5, one number is shown and not a range.
    QTest::newRow("a fixed count")
        << 2 << 5 << 5 << 14.2 << 47.6 << QString("CPU 2/5 \u00b7 0:14 of about 0:48");
    QTest::newRow("auto may run more")
        << 4 << 4 << 15 << 65.0 << 600.4 << QString("CPU 4/4\u201315 \u00b7 1:05 of about 10:00");
}

void TestCli::progressLineWording()
{
    QFETCH(int, run);
    QFETCH(int, least);
    QFETCH(int, most);
    QFETCH(double, elapsed);
    QFETCH(double, total);
    QFETCH(QString, line);

    // Asks for the wording directly, without a run, so that times can be chosen that a real run
    // would seldom give.
    QCOMPARE(RunProgress::line("CPU", run, least, most, elapsed, total), line);
}

void TestCli::progressLineOnATerminal_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("line");

    QTest::newRow("text") << QStringList{"--run", "cpu", "--no-history"} << true;
    // The JSON would go to the same terminal.
    QTest::newRow("JSON") << QStringList{"--run", "cpu", "--json", "--no-history"} << false;
}

// The real program with a terminal for standard output and error, as script(1) gives it:
// the line before the run, cleared before the results.
void TestCli::progressLineOnATerminal()
{
    QFETCH(QStringList, options);
    QFETCH(bool, line);

    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        QSKIP("script(1) is missing");
    // The words are joined by blanks and handed to a shell without quotes, so an option added to
    // the rows must not contain a blank or a character special to the shell.
    QStringList command{TKW_EXECUTABLE};
    for (const QString &option : options)
        command << option;
    QProcess program;
    // With -q script adds no lines of its own, -e passes on the exit status of the command, which
    // the check of exitCode needs, and /dev/null takes the log it would otherwise write.
    program.start(script, {"-qec", command.join(' '), "/dev/null"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QByteArray shown = program.readAllStandardOutput();
    // A carriage return and the escape ESC [ K clear the line before it is written and again after
    // the run. The dot is given as its two UTF-8 bytes, since raw output is compared.
    const QByteArray progress = "\r\x1b[KCPU 1/1 \xc2\xb7 0:00 of about 0:04\r\x1b[K";
    QCOMPARE(shown.contains(progress), line);
    // For JSON not even a clearing escape may be there, as it would land in the middle of the
    // document on the terminal.
    QCOMPARE(shown.contains("\x1b[K"), line);
    // The expected bytes end with the clearing, so the result must follow directly, at the start
    // of an empty line.
    if (line)
        QVERIFY2(shown.mid(shown.indexOf(progress) + progress.size()).startsWith("CPU "),
                 shown.constData());
}

// Sets conditions that the program can be unable to find out, or that spoil single tests, and
// checks three places: the conditions in the JSON, its warnings, and standard error.
void TestCli::conditionsAndWarningsOfARun()
{
    FakePlatform fake;
    fake.clock.setStep(0.01);
    RunConditions &conditions = fake.system.conditions;
    // A value that could not be read is unset in the conditions, and must appear in the JSON as
    // null and not as an empty string or 0.
    conditions.governor.reset();
    conditions.currentFrequencyMHz.reset();
    conditions.virtualMachine = true;
    conditions.displayPlatform = "offscreen";
    conditions.displayServer.reset();
    conditions.drive = {"tmpfs", "tmpfs", true};
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine({"--run", "all", "--json"}), fake.platform(), output), 0);
    const QJsonObject json = QJsonDocument::fromJson(output.out.toUtf8()).object();

    const QJsonObject run = json["conditions"].toObject();
    // This value, like the maximum frequency and the power source below, was not touched above and
    // is the fake's own. It shows that known values pass through beside the unset ones.
    QCOMPARE(run["loadAverage"].toDouble(), 0.05);
    QVERIFY(run["governor"].isNull());
    QVERIFY(run["currentFrequencyMHz"].isNull());
    QCOMPARE(run["maximumFrequencyMHz"].toDouble(), 3600.0);
    QCOMPARE(run["powerSource"].toString(), QString("mains"));
    QCOMPARE(run["virtualMachine"].toBool(), true);
    QCOMPARE(run["displayPlatform"].toString(), QString("offscreen"));
    QVERIFY(run["displayServer"].isNull());
    QCOMPARE(run["drive"]["fileSystemType"].toString(), QString("tmpfs"));
    QCOMPARE(run["drive"]["memoryBacked"].toBool(), true);
    for (const char *test : {"cpu", "video", "disk"})
        QCOMPARE(run["tests"][test]["otherProcessesPercent"].toDouble(), 0.0);

    const QString video = "The video test drew on the offscreen platform (memory drawing, not "
                          "the graphics path): compare with care";
    const QString disk =
        "The disk test ran on tmpfs, which is memory, not a drive: compare with care";
    const QJsonArray warnings = json["warnings"].toArray();
    // Exactly two: neither the unknown governor nor the virtual machine is a reason for a warning
    // of its own.
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings.at(0)["tests"].toArray(), QJsonArray{"video"});
    QCOMPARE(warnings.at(0)["text"].toString(), video);
    QCOMPARE(warnings.at(1)["tests"].toArray(), QJsonArray{"disk"});
    QCOMPARE(warnings.at(1)["text"].toString(), disk);
    // On standard error the same texts stand behind the names of the tests they concern, in
    // capitals and in the order of the list.
    QCOMPARE(output.err,
             "tkwbench: warning: VIDEO: " + video + "\ntkwbench: warning: DISK: " + disk + '\n');

    // One warning that concerns every test is one line naming them all.
    fake.system.conditions = FakeSystemSource().conditions;
    // The conditions have just been put back to the fake's own, so the battery is the only thing
    // left to warn of.
    fake.system.conditions.powerSource = "battery";
    ScriptedOutput battery;
    QCOMPARE(runScripted(parseCommandLine({"--run", "all"}), fake.platform(), battery), 0);
    QCOMPARE(battery.err, QString("tkwbench: warning: CPU, VIDEO, DISK: The computer ran on "
                                  "battery: compare with care\n"));
}

void TestCli::jsonRunHasTheDocumentedSchema()
{
    FakePlatform fake;
    fake.clock.setStep(0.01);
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine({"--run", "cpu", "--json", "--drive", "D:"}),
                         fake.platform(), output),
             0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(output.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    QCOMPARE(json["program"].toString(), QString("TKW-Windows-Benchmark"));
    QCOMPARE(json["version"].toString(), QString("3.0"));
    const QString timestamp = json["timestamp"].toString();
    // Local time to the second with a numeric offset such as +01:00. An ending in Z, fractions of
    // a second or a missing offset would not match.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                 .match(timestamp)
                 .hasMatch(),
             qPrintable(timestamp));
    // The pattern above only looks at the digits and would let a month 13 pass; this refuses a
    // moment that does not exist.
    QVERIFY(QDateTime::fromString(timestamp, Qt::ISODate).isValid());
    QCOMPARE(json["host"].toString(), QString("testhost"));

    const QJsonObject machine = json["machine"].toObject();
    const MachineIdentity &identity = fake.system.identity;
    QCOMPARE(machine["cpuModel"].toString(), identity.cpuModel);
    QCOMPARE(machine["logicalCores"].toInteger(), identity.logicalCores);
    QCOMPARE(machine["memoryTotal"].toInteger(), identity.memoryTotal);
    // These values come from the machine that runs the test, so only their presence can be
    // checked, not their content.
    for (const char *key :
         {"kernel", "distribution", "qtVersion", "displayPlatform", "videoDriver"})
        QVERIFY2(machine[key].isString() && !machine[key].toString().isEmpty(), key);

    const QJsonObject drive = json["drive"].toObject();
    QCOMPARE(drive["letter"].toString(), QString("D:"));
    QCOMPARE(drive["hostPath"].toString(), fake.fs.drive('D')->root);
    QCOMPARE(drive["fileSystemType"].toString(), QString("fakefs"));

    const QJsonObject cpu = json["scores"]["cpu"].toObject();
    for (const char *key : {"score", "median", "min", "max"})
        QVERIFY2(cpu[key].isDouble() && cpu[key].toDouble() > 2, key);
    QCOMPARE(cpu["runs"].toArray().size(), 1);
    QCOMPARE(cpu["unit"].toString(), QString("score, 486DX-33 = 300"));
    // A test that was not run has no entry at all, rather than one with a score of 0.
    QVERIFY(!json["scores"].toObject().contains("disk"));

    const QJsonArray information = json["information"].toArray();
    QCOMPARE(information.size(), 13);
    for (const QJsonValue &line : information)
        QVERIFY(line.isString());
    QVERIFY(information.at(0).toString().startsWith("Microsoft Windows Version"));
    QCOMPARE(information.at(5).toString(), QString()); // field 7, the notes
}

namespace {
// One row of the table, cut into its cells. A row may describe several keys at once, and they then
// share its type and meaning.
struct SchemaRow
{
    QStringList keys;
    QString type;
    QString meaning;
};

// The rows of the scripting guide's table of the JSON object of --run.
QList<SchemaRow> documentedSchema()
{
    QFile readme(TKW_TEST_DATA "/../../docs/scripting.md");
    // A guide that cannot be opened gives an empty list. The caller turns that into a failure by
    // asking for at least ten rows.
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf("The JSON object of `--run`:");
    // The end is the first blank line after the table's separator row. Searching from the sentence
    // itself would stop at a blank line between it and the table, and give no rows.
    const qsizetype end = text.indexOf("\n\n", text.indexOf("|---|", start));
    QList<SchemaRow> rows;
    static const QRegularExpression name("`([A-Za-z]+)`");
    for (const QString &line : text.mid(start, end - start).split('\n')) {
        const QStringList cells = line.split('|');
        // "| key | type | meaning |" splits into five pieces, the first and last of them empty. A
        // row with a further bar inside a cell has more and is passed over, so the guide's cells
        // must not contain one.
        if (cells.size() != 5 || cells.at(1).trimmed() == "Key" || line.startsWith("|---"))
            continue;
        SchemaRow row{{}, cells.at(2).trimmed(), cells.at(3)};
        // Takes each name in backquotes from the key cell, which is how one row yields several
        // keys. Only names made of letters alone are found.
        for (auto match = name.globalMatch(cells.at(1)); match.hasNext();)
            row.keys << match.next().captured(1);
        rows << row;
    }
    return rows;
}

// Matches a value with the type words the guide uses. Qt has one kind of JSON number, so whole
// numbers answer to isDouble too. A type word not known here gives false and so fails the test,
// which means that a new one in the guide must be added.
bool hasType(const QJsonValue &value, const QString &type)
{
    if (type == "number or string")
        return value.isDouble() || value.isString();
    // Only the list itself is checked; the type of its items is not.
    if (type.startsWith("list of"))
        return value.isArray();
    return (type == "string" && value.isString()) || (type == "number" && value.isDouble()) ||
           (type == "object" && value.isObject());
}

// Every key of an object, and of the objects and lists of objects within it, is named in
// its row's meaning.
void collectUnnamed(const QJsonValue &value, const QString &meaning, const QString &path,
                    QStringList &unnamed)
{
    // A list has no key names of its own, so its items are searched with the same meaning, and
    // "[]" in the path marks the step, as in "warnings[].text".
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectUnnamed(item, meaning, path + "[]", unnamed);
        return;
    }
    // Plain values end the recursion: toObject gives an empty object for a number or a string, and
    // the loop then has nothing to do.
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The backquotes are part of the search, so a key is found only as a whole name: `min` is
        // not taken as named because `minimum` is there.
        if (!meaning.contains('`' + it.key() + '`'))
            unnamed << path + '.' + it.key();
        collectUnnamed(it.value(), meaning, path + '.' + it.key(), unnamed);
    }
}
} // namespace

void TestCli::jsonValidatesAgainstTheReadme()
{
    const QList<SchemaRow> schema = documentedSchema();
    // Without this a moved or renamed table would give few rows or none, and the failure further
    // down would point at the keys and not at the guide.
    QVERIFY(schema.size() >= 10);

    FakePlatform fake;
    fake.clock.setStep(0.01);
    // Battery power makes sure of a warning, and running all tests of a total. Otherwise those
    // parts of the output would be absent or empty and could not be compared with the guide.
    fake.system.conditions.powerSource = "battery";
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine({"--run", "all", "--repeat", "2", "--json"}),
                         fake.platform(), output),
             0);
    const QJsonObject json = QJsonDocument::fromJson(output.out.toUtf8()).object();
    QVERIFY(json.contains("total"));
    QVERIFY(!json["warnings"].toArray().isEmpty());

    QStringList documented;
    QStringList unnamed;
    for (const SchemaRow &row : schema) {
        for (const QString &key : row.keys) {
            documented << key;
            QVERIFY2(json.contains(key), qPrintable(key));
            QVERIFY2(hasType(json[key], row.type), qPrintable(key + ": " + row.type));
            // Only values with keys inside need this; the meaning cell of the row must then name
            // all of them, however deep they lie.
            if (row.type == "object" || row.type == "list of objects")
                collectUnnamed(json[key], row.meaning, key, unnamed);
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QStringList keys = json.keys();
    keys.sort();
    documented.sort();
    // Equal sorted lists work in both directions: a key in the output that the guide leaves out
    // fails as well, and so does a key the guide lists twice.
    QCOMPARE(keys, documented);
}

namespace {

// The shipped 486's benchmark file with other scores and another computer name.
QByteArray benchmarkWith(const QList<double> &scores, const QByteArray &computer)
{
    QFile shipped(TKW_TEST_DATA "/../../data/REF486.TKW");
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    // The split is at the newline alone, so each line keeps its carriage return. The two lines
    // replaced below must therefore bring their own.
    QList<QByteArray> lines = shipped.readAll().split('\n');
    QByteArray scoreLine;
    // Seventeen significant digits bring any double back unchanged when it is read again, while
    // whole scores stay short: 13000 is written as "13000". The order is CPU, disk, video.
    for (double score : scores)
        scoreLine += ' ' + QByteArray::number(score, 'g', 17) + ' ';
    lines[1] = scoreLine + '\r';
    // Index 16 is the seventeenth line of the file: after the heading, the scores, thirteen lines
    // of information and the drive comes the computer's name.
    lines[16] = computer + '\r';
    return lines.join('\n');
}

// What a comparison of two files gave: status belongs to the run with text output, and files holds
// the host paths in the order A, B, as the output shows them.
struct Compared
{
    int status;
    QString text;
    QJsonObject json;
    QStringList files;
};

Compared compareFiles(const QList<double> &a, const QByteArray &aName, const QList<double> &b,
                      const QByteArray &bName)
{
    // Compares the two files twice on one fake, first as text and then as JSON. They lie on
    // different drives, so the paths shown differ in more than the name.
    FakePlatform fake;
    fake.writeHostFile("C:\\A.TKW", benchmarkWith(a, aName));
    fake.writeHostFile("D:\\RUNS\\B.TKW", benchmarkWith(b, bName));
    Compared compared;
    compared.files = QStringList{fake.hostPath("C:\\A.TKW"), fake.hostPath("D:\\RUNS\\B.TKW")};
    ScriptedOutput text, json;
    compared.status =
        runCompare(parseCommandLine({"--compare", compared.files[0], compared.files[1]}),
                   fake.platform(), text);
    runCompare(parseCommandLine({"--compare", compared.files[0], compared.files[1], "--json"}),
               fake.platform(), json);
    // Error text is appended to the output, so an unexpected message spoils the line count or the
    // table that the callers compare.
    compared.text = text.out + text.err;
    compared.json = QJsonDocument::fromJson(json.out.toUtf8()).object();
    return compared;
}

const QList<double> Ref486{300, 300, 300};
// The three scores add up to 1,753,000 and a third of that is 584,333.3, so the TOTAL is 584,333.
// For the next set 1,760,000 / 3 is 586,666.7, shown as 586,666: the total is cut and not rounded.
const QList<double> Modern{1500000, 240000, 13000};
const QList<double> Near{1450000, 250000, 60000};
// A disk score of 0 means that the set has no disk result.
const QList<double> NoDisk{1450000, 0, 60000};
} // namespace

void TestCli::compareShowsBothFilesAsATable_data()
{
    QTest::addColumn<QList<double>>("a");
    QTest::addColumn<QByteArray>("aName");
    QTest::addColumn<QList<double>>("b");
    QTest::addColumn<QByteArray>("bName");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QList<double>>("ratios"); // cpu, disk, video, total; 0 = null

    // Ratios are shown with three significant digits, so 584,333 / 300 = 1947.8 appears as 1,950.
    // The JSON list in the last column has the ratio before this rounding, but taken from the
    // whole total.
    QTest::newRow("486 against a modern machine")
        << Ref486 << QByteArray("Standard 486DX 33 MHz") << Modern << QByteArray("Modern")
        << QStringList{"Test   Standard 486DX 33 MHz     Modern   B \u00f7 A",
                       "CPU                      300  1,500,000  5,000\u00d7",
                       "DISK                     300    240,000    800\u00d7",
                       "VIDEO                    300     13,000   43.3\u00d7",
                       "TOTAL                    300    584,333  1,950\u00d7"}
        << QList<double>{5000, 800, 13000 / 300.0, 584333 / 300.0};
    QTest::newRow("near machine against a modern one")
        << Near << QByteArray("Near") << Modern << QByteArray("Modern")
        << QStringList{"Test        Near     Modern   B \u00f7 A",
                       "CPU    1,450,000  1,500,000   1.03\u00d7",
                       "DISK     250,000    240,000  0.960\u00d7",
                       "VIDEO     60,000     13,000  0.217\u00d7",
                       "TOTAL    586,666    584,333  0.996\u00d7"}
        << QList<double>{1500000 / 1450000.0, 0.96, 13000 / 60000.0, 584333 / 586666.0};
    // An empty computer name leaves the column headed by its letter, B. Without a disk score there
    // is no TOTAL either, and both rows show a dash for the score and for the ratio.
    QTest::newRow("a set without disk has no TOTAL")
        << Modern << QByteArray("Modern") << NoDisk << QByteArray("")
        << QStringList{"Test      Modern          B   B \u00f7 A",
                       "CPU    1,500,000  1,450,000  0.967\u00d7",
                       "DISK     240,000          \u2013       \u2013",
                       "VIDEO     13,000     60,000   4.62\u00d7",
                       "TOTAL    584,333          \u2013       \u2013"}
        << QList<double>{1450000 / 1500000.0, 0, 60000 / 13000.0, 0};
}

void TestCli::compareShowsBothFilesAsATable()
{
    QFETCH(QList<double>, a);
    QFETCH(QByteArray, aName);
    QFETCH(QList<double>, b);
    QFETCH(QByteArray, bName);
    QFETCH(QStringList, table);
    QFETCH(QList<double>, ratios);

    const Compared compared = compareFiles(a, aName, b, bName);
    QCOMPARE(compared.status, 0);
    const QStringList lines = compared.text.split('\n');
    // Two lines naming the files, a blank one, five of table and the empty piece after the last
    // newline.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), QString("A  %1  (%2)").arg(aName, compared.files.at(0)));
    QCOMPARE(lines.at(1), QString("B  %1  (%2)").arg(bName, compared.files.at(1)));
    QCOMPARE(lines.at(2), QString());
    QCOMPARE(lines.mid(3, 5), table);

    const QJsonObject &json = compared.json;
    QCOMPARE(json["program"].toString(), QString("TKW-Windows-Benchmark"));
    QCOMPARE(json["unit"].toString(), QString("score, 486DX-33 = 300"));
    const QJsonArray files = json["files"].toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0)["file"].toString(), compared.files.at(0));
    QCOMPARE(files.at(1)["computer"].toString(), QString(bName));
    QCOMPARE(files.at(0)["scores"]["cpu"].toDouble(), a[0]);
    QCOMPARE(files.at(1)["scores"]["video"].toDouble(), b[2]);
    const char *names[] = {"cpu", "disk", "video", "total"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue ratio = json["ratios"][names[i]];
        // 0 in the row stands for null. No ratio of the sets used here can really be 0, so the two
        // cannot be confused.
        if (ratios[i] == 0)
            QVERIFY2(ratio.isNull(), names[i]);
        else
            QCOMPARE(ratio.toDouble(), ratios[i]);
    }
}

void TestCli::ratioIsTheSameInEveryOutput_data()
{
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("current");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1") << 300.0 << 300.0 << "1.00";
    // Trailing zeros are kept to make up three significant digits: 300 / 200000 = 0.0015 is
    // written 0.00150.
    QTest::newRow("0.0015") << 200000.0 << 300.0 << "0.00150";
    QTest::newRow("0.00125") << 240000.0 << 300.0 << "0.00125";
    QTest::newRow("43.33") << 300.0 << 13000.0 << "43.3";
    QTest::newRow("1e-6") << 3e8 << 300.0 << "0.00000100";
    QTest::newRow("1e6") << 300.0 << 3e8 << "1,000,000";
    // 3.69e20 / 300 is 1.23e18; a ratio this large changes to powers of ten and loses its grouping
    // commas.
    QTest::newRow("1.23e18, beyond 10^15") << 300.0 << 3.69e20 << "1.23e18";
    QTest::newRow("0.0002") << 1500000.0 << 300.0 << "0.000200";
    QTest::newRow("0.2167") << 60000.0 << 13000.0 << "0.217";
    QTest::newRow("1.034") << 1450000.0 << 1500000.0 << "1.03";
    QTest::newRow("5000") << 300.0 << 1500000.0 << "5,000";
    // Rounding applies above 1000 too: 584610 / 300 = 1948.7 becomes 1,950, while the 5,000 of the
    // row before is exact.
    QTest::newRow("1948.7") << 300.0 << 584610.0 << "1,950";
}

// Tooltip, accessible description, relative graph, --compare text and JSON.
void TestCli::ratioIsTheSameInEveryOutput()
{
    QFETCH(double, reference);
    QFETCH(double, current);
    QFETCH(QString, shown);

    // The window part fills the results directly, without a run or a file, and draws them twice
    // with different graph types. The comparison part then gets the same two scores as files.
    FakePlatform fake;
    FakeApp window(fake);
    window.resize(1300, 960);
    window.show();
    BenchResults &results = window.results();
    results.cpu[CURRENT] = current;
    results.cpu[REFERENCE] = reference;
    results.computerName[CURRENT] = "This computer";
    results.computerName[REFERENCE] = "Ref";
    window.state().graphType = 2;
    showResults(window.context());
    const QString times = shown + " \u00d7 Ref";
    // The first three lines of the tip are skipped; everything after them must be the ratio alone.
    QCOMPARE(window.surface().tipAt(15.5, 20.2).section('\n', 3), times);
    // The score is written out in full with commas, 1500000 as "1,500,000", and is not rounded as
    // the ratio is. Only the start is compared, since the other tests follow.
    QVERIFY2(window.surface().accessibleDescription().startsWith(
                 "CPU, This computer (Current): " +
                 QLocale(QLocale::English).toString(current, 'f', QLocale::FloatingPointShortest) +
                 ", " + times + "\n"),
             qPrintable(window.surface().accessibleDescription()));

    window.state().graphType = 4;
    showResults(window.context());
    QStringList printed;
    for (const DrawingSurface::PrintedText &p : window.surface().printedTexts())
        printed << p.text;
    QVERIFY2(printed.contains(shown + "\u00d7"), qPrintable(printed.join('|')));

    // The reference goes in as A and the current score as B, because the table divides B by A and
    // must arrive at the window's ratio.
    const Compared compared =
        compareFiles({reference, 300, 300}, "Ref", {current, 300, 300}, "This computer");
    QVERIFY2(compared.text.split('\n').at(4).endsWith("  " + shown + "\u00d7"),
             qPrintable(compared.text));
    // The JSON alone has the unrounded quotient, for programs that go on calculating.
    QCOMPARE(compared.json["ratios"]["cpu"].toDouble(), current / reference);
}

void TestCli::compareReportsTheReadersMessage()
{
    FakePlatform fake;
    fake.writeHostFile("C:\\NOTTKW.TKW", "Some other file\r\n");
    const QString missing = fake.hostPath("C:\\GONE.TKW");
    const QString other = fake.hostPath("C:\\NOTTKW.TKW");

    ScriptedOutput first;
    // Both files are unusable here, but only the first is reported: the comparison ends at the
    // first set it cannot read.
    QCOMPARE(runCompare(parseCommandLine({"--compare", missing, other}), fake.platform(), first),
             1);
    QCOMPARE(first.err,
             QString("tkwbench: %1: Disk Error: File 'GONE.TKW' not found!\n").arg(missing));
    QVERIFY(first.out.isEmpty());

    ScriptedOutput second;
    QCOMPARE(runCompare(parseCommandLine({"--compare", other, other}), fake.platform(), second), 1);
    QCOMPARE(second.err,
             QString("tkwbench: %1: Error opening file: No TKW-Benchmark file.\n").arg(other));

    // Scores whose TOTAL is beyond the largest number: no table with "inf" in it.
    fake.writeHostFile("C:\\REF486.TKW", benchmarkWith(Ref486, "Standard 486DX 33 MHz"));
    // Each score is a valid double, but their sum of 3e308 is beyond the largest one, about
    // 1.8e308.
    fake.writeHostFile("C:\\E308.TKW", benchmarkWith({1e308, 1e308, 1e308}, "Huge"));
    const QString huge = fake.hostPath("C:\\E308.TKW");
    // Both kinds of output must refuse the file, with the same message and nothing on standard
    // output.
    for (const QStringList &json : {QStringList(), QStringList{"--json"}}) {
        ScriptedOutput third;
        QCOMPARE(
            runCompare(parseCommandLine(
                           QStringList{"--compare", fake.hostPath("C:\\REF486.TKW"), huge} + json),
                       fake.platform(), third),
            1);
        QCOMPARE(third.err,
                 QString("tkwbench: %1: Error opening file: No TKW-Benchmark file.\n").arg(huge));
        QVERIFY(third.out.isEmpty());
    }
}

void TestCli::compareTakesNamesFromTheShellsFolder()
{
    QProcess program;
    // The bare name REF486.TKW is looked up in the folder the program is started from, so the
    // child is started in the executable's folder, where that file lies. Naming one file twice is
    // allowed and gives the ratio 1.00.
    program.setWorkingDirectory(QFileInfo(TKW_EXECUTABLE).absolutePath());
    program.start(TKW_EXECUTABLE, {"--compare", "REF486.TKW", "REF486.TKW"});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QString::fromUtf8(program.readAllStandardOutput())
                .contains(QRegularExpression("\nCPU +300 +300 +1.00\u00d7\n")));
}

namespace {
// A benchmark file of the computer name, at a host path given by its bytes.
bool writeNamedBenchmark(const QByteArray &path, const QByteArray &computer)
{
    QByteArray file = "TKW Benchmark 3.0\r\n 300  300  300 \r\n";
    for (int line = 3; line <= 15; ++line)
        file += "info\r\n";
    file += "C:\r\n" + computer + "\r\n";
    // Opened with the raw bytes, as a path that goes through QString could be changed on the way.
    // O_EXCL makes a name that already exists an error instead of writing over it.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, file.constData(), size_t(file.size())) == file.size();
    // The close comes first so that it happens even when the write failed. If the file could not
    // be opened, fd is -1, close fails as well and the result is false.
    return ::close(fd) == 0 && written;
}
} // namespace

void TestCli::compareOpensHostNamesByTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("result"); // the computer, or the error after "tkwbench: PATH: "

    QTest::newRow("a backslash in the name") << QByteArray("x\\y.TKW") << "Named PC";
    // The byte E9 followed by a dot is not valid UTF-8, so decoding the name in the usual way
    // would lose it.
    QTest::newRow("a name that is no UTF-8") << QByteArray("caf\xe9.TKW") << "Named PC";
    // The reader's message gives the name in capitals and the undecodable byte as \xE9.
    QTest::newRow("a missing name that is no UTF-8")
        << QByteArray("gon\xe9.TKW") << "Disk Error: File 'GON\\xE9.TKW' not found!";
}

// The host file named is the one opened, and messages show its name as given.
void TestCli::compareOpensHostNamesByTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, result);

    FakePlatform fake;
    const QByteArray root = QFile::encodeName(fake.drives.root('C'));
    // What x\y.TKW would be taken for, read as a DOS path.
    fake.writeHostFile("C:\\x\\y.TKW", "TKW Benchmark 3.0\r\n 1  1  1 \r\n");
    // The row of the missing file must not have it made; the second file is made in any case, so
    // only the first can be at fault.
    if (!name.startsWith("gon"))
        QVERIFY(writeNamedBenchmark(root + '/' + name, "Named PC"));
    QVERIFY(writeNamedBenchmark(root + "/OTHER.TKW", "Other PC"));
    const QString path = hostNameFromBytes(root + '/' + name);

    ScriptedOutput output;
    const int status =
        runCompare(parseCommandLine({"--compare", path, hostNameFromBytes(root + "/OTHER.TKW")}),
                   fake.platform(), output);
    // The path as messages should show it: the folder decoded as usual, and only the name with its
    // odd bytes made visible.
    const QString shown = QFile::decodeName(root) + '/' + shownHostName(hostNameFromBytes(name));
    ::unlink((root + '/' + name).constData()); // a name QDir cannot remove
    if (result != "Named PC") {
        QCOMPARE(status, 1);
        QCOMPARE(output.err, "tkwbench: " + shown + ": " + result + '\n');
        return;
    }
    QCOMPARE(status, 0);
    QVERIFY2(output.err.isEmpty(), qPrintable(output.err));
    QCOMPARE(output.out.section('\n', 0, 0), QString("A  Named PC  (%1)").arg(shown));
}

// From the shell's bytes to the file: no decoding loses or changes a byte on the way.
void TestCli::hostNamesPassFromTheShellByTheirBytes()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(writeNamedBenchmark(folder + "/caf\xe9.TKW", "Latin PC"));
    QVERIFY(writeNamedBenchmark(folder + "/x\\y.TKW", "Backslash PC"));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    // The arguments of QProcess are QStrings and cannot be relied on to carry a lone byte, so the
    // shell makes it: octal 351 is 233, or E9. The program's path arrives as $0, and exec puts the
    // program in the shell's place, so the exit code is its own.
    program.start("/bin/sh", {"-c", "exec \"$0\" --compare \"$(printf 'caf\\351.TKW')\" 'x\\y.TKW'",
                              TKW_EXECUTABLE});
    QVERIFY(program.waitForFinished(30000));
    ::unlink((folder + "/caf\xe9.TKW").constData()); // a name QDir cannot remove
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(program.exitCode() == 0, qPrintable(program.readAllStandardError()));
    // Both names come back in their visible form: the byte as \xE9, the backslash as it is.
    QVERIFY2(out.startsWith("A  Latin PC  (" + dir.path() +
                            "/caf\\xE9.TKW)\n"
                            "B  Backslash PC  (" +
                            dir.path() + "/x\\y.TKW)\n"),
             qPrintable(out));
}

void TestCli::unknownDriveIsAnError()
{
    FakePlatform fake;
    ScriptedOutput output;
    // Q: is well formed, so the parser lets it through and the run finds that there is no such
    // drive. The status is 2 as for a mistake on the command line, and no result is printed.
    QCOMPARE(
        runScripted(parseCommandLine({"--run", "disk", "--drive", "Q:"}), fake.platform(), output),
        2);
    QCOMPARE(output.err, QString("tkwbench: drive Q: does not exist\n"));
    QVERIFY(output.out.isEmpty());
}

// A scripted run draws in its test window only: no main window is made, and the total of
// its three scores is their whole mean.
void TestCli::runBuildsNoMainWindow()
{
    FakePlatform fake;
    bool mainWindowSeen = false;
    bool testWindowSeen = false;
    // The clock is read again and again while the tests run, so its step function doubles as a
    // probe that looks at the open windows from inside the run.
    fake.clock.setStepFunction([&](long long) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The flags stay set once they are true, so a window that was open for only a moment
            // is still noticed.
            mainWindowSeen = mainWindowSeen || qobject_cast<QMainWindow *>(window);
            testWindowSeen =
                testWindowSeen || (window->objectName() == "Test_Video" && window->isVisible());
        }
        return 0.01;
    });
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine({"--run", "all"}), fake.platform(), output), 0);
    QVERIFY2(output.err.isEmpty(), qPrintable(output.err));

    QVERIFY(!mainWindowSeen);
    QVERIFY(testWindowSeen);
    const QRegularExpression lines("^CPU (\\d+)\nVIDEO (\\d+)\nDISK (\\d+)\nTOTAL (\\d+)\n$");
    const QRegularExpressionMatch match = lines.match(output.out);
    QVERIFY2(match.hasMatch(), qPrintable(output.out));
    const qint64 sum = match.captured(1).toLongLong() + match.captured(2).toLongLong() +
                       match.captured(3).toLongLong();
    // Integer division cuts the mean: scores of 100, 200 and 301 add up to 601 and give 200.
    QCOMPARE(match.captured(4).toLongLong(), sum / 3);
}

void TestCli::badCommandLineExitsWithStatusTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");

    // The first line is left empty for the rows with status 2, as nothing may then be on standard
    // output to compare it with.
    QTest::newRow("unknown test") << QStringList{"--run", "gpu"} << 2 << "";
    QTest::newRow("missing value") << QStringList{"--repeat"} << 2 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << "tkwbench (TKW-Windows-Benchmark) 3.0";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: tkwbench [FILE.TKW]";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: tkwbench [FILE.TKW]";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << "tkwbench (TKW-Windows-Benchmark) 3.0";
    QTest::newRow("--run=cpu") << QStringList{"--run=cpu", "--no-history"} << 0 << "CPU ";
    QTest::newRow("--version --bogus") << QStringList{"--version", "--bogus"} << 2 << "";
    QTest::newRow("-x") << QStringList{"-x"} << 2 << "";
    QTest::newRow("file with an option") << QStringList{"x.tkw", "--json"} << 2 << "";
    QTest::newRow("save empty") << QStringList{"--run", "cpu", "--save", ""} << 2 << "";
    QTest::newRow("save outside") << QStringList{"--run", "cpu", "--save", "..\\..\\X.TKW"} << 2
                                  << "";
    QTest::newRow("save nine characters")
        << QStringList{"--run", "cpu", "--save=ABCDEFGHI.TKW"} << 2 << "";
}

void TestCli::badCommandLineExitsWithStatusTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, firstLine);

    QProcess program;
    program.start(TKW_EXECUTABLE, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), status);
    const QStringList err =
        QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    const QStringList out =
        QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // A refused command line gives exactly one line, on standard error and with the program's name
    // in front, and nothing on standard output that a script could take for a result.
    if (status == 2) {
        QCOMPARE(err.size(), 1);
        QVERIFY(err.first().startsWith("tkwbench: "));
        QVERIFY(out.isEmpty());
    } else {
        QVERIFY2(out.first().startsWith(firstLine), qPrintable(out.first()));
    }
}

void TestCli::withoutDisplayWindowRefusesAndRunGoesOffscreen()
{
    // The children get the environment without the variables that lead to a display. The last one
    // matters too: a platform chosen for this test would otherwise be passed on and hide what the
    // program chooses by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);

    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(TKW_EXECUTABLE, {});
    QVERIFY(window.waitForFinished(30000));
    // An orderly exit is asked for besides the code, since a Qt program without a display could
    // also end in an abort.
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    QCOMPARE(window.readAllStandardError(),
             QByteArray("tkwbench: no display; use --run for a scripted run\n"));
    QVERIFY(window.readAllStandardOutput().isEmpty());

    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(TKW_EXECUTABLE, {"--run", "cpu", "--json", "--no-history"});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    // Nothing on the command line or in the environment asked for this platform, so the program
    // chose it for the scripted run.
    QCOMPARE(json["machine"]["displayPlatform"].toString(), QString("offscreen"));
    QVERIFY(json["scores"]["cpu"]["score"].toDouble() > 2);
    // Standard error is a pipe here: no progress line, no carriage return, no escape.
    const QByteArray err = run.readAllStandardError();
    QVERIFY2(!err.contains('\r') && !err.contains('\x1b'), err.constData());
}

void TestCli::fullDiskIsAWriteError_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("--run cpu") << QStringList{"--run", "cpu", "--no-history"};
    QTest::newRow("--run cpu --json") << QStringList{"--run", "cpu", "--json", "--no-history"};
    QTest::newRow("--compare") << QStringList{"--compare", "REF486.TKW", "REF486.TKW"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

// Output into a full disk is no success: the program says so and ends with 1.
void TestCli::fullDiskIsAWriteError()
{
    QFETCH(QStringList, arguments);

    QProcess program;
    // Needed by the row with --compare, which names REF486.TKW without a folder; the other rows do
    // not depend on it.
    program.setWorkingDirectory(QFileInfo(TKW_EXECUTABLE).absolutePath());
    // /dev/full opens like any file, but each write to it fails with "no space left on device".
    // The error may show only when buffered output is flushed, so the program must still notice it
    // at the end.
    program.setStandardOutputFile("/dev/full");
    program.start(TKW_EXECUTABLE, arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QStringList err = QString::fromLocal8Bit(program.readAllStandardError()).split('\n');
    // Only asks that the line is among those on standard error, since a run may also have warned
    // about the machine's conditions.
    QVERIFY2(err.contains("tkwbench: write error: No space left on device"),
             qPrintable(err.join('\n')));
}

// A reader that closed its end before the program wrote (SIGPIPE ignored, so the write
// fails with EPIPE) leaves the status as it was and nothing on standard error.
void TestCli::readerThatWentAwayEndsQuietly()
{
    int ends[2];
    // O_CLOEXEC closes both original ends in the child at exec. The copy that dup2 makes as
    // standard output does not inherit the flag and stays open. The read end is closed here before
    // the start, so the pipe has no reader when the program writes.
    QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const int writeEnd = ends[1];
    QProcess program;
    // Runs in the child between fork and exec, after QProcess has set up its own channels, so dup2
    // replaces the pipe QProcess made for standard output. An ignored signal stays ignored across
    // exec.
    program.setChildProcessModifier([writeEnd] {
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(writeEnd, STDOUT_FILENO);
    });
    program.setWorkingDirectory(QFileInfo(TKW_EXECUTABLE).absolutePath());
    program.start(TKW_EXECUTABLE, {"--compare", "REF486.TKW", "REF486.TKW"});
    QVERIFY(program.waitForFinished(60000));
    ::close(writeEnd);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Looks only for the program's own messages; others, from a library for instance, do not count
    // here.
    QVERIFY(!program.readAllStandardError().contains("tkwbench:"));
}

// Makes a main function with a QApplication, which the tests that open widgets need. The class is
// declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
