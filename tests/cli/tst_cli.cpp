#include "app/commandline.h"
#include "app/scriptedrun.h"
#include "app/tkwbench.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"
#include "records/benchmarkfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Mode)

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void repeatedRunGivesJsonWithTheMedian();
    void savedRunLoadsBackWithTheSameScores();
    void unknownDriveIsAnError();
    void badCommandLineExitsWithStatusTwo_data();
    void badCommandLineExitsWithStatusTwo();
};

void TestCli::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QString>("detail"); // file, tests or the error text
    QTest::addColumn<QString>("drive");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("json");

    using M = CommandLine::Mode;
    QTest::newRow("no arguments") << QStringList() << M::Window << "" << "" << 1 << "" << false;
    QTest::newRow("plain file") << QStringList{"ref486.tkw"} << M::Window << "ref486.tkw" << ""
                                << 1 << "" << false;
    QTest::newRow("file with a blank") << QStringList{"my", "pc.tkw"} << M::Window << "my pc.tkw"
                                       << "" << 1 << "" << false;
    QTest::newRow("run all") << QStringList{"--run", "all"} << M::Run << "all" << "" << 1 << ""
                             << false;
    QTest::newRow("every option")
        << QStringList{"--run", "CPU", "--drive", "d:", "--repeat", "5", "--save", "X.TKW", "--json"}
        << M::Run << "cpu" << "D:" << 5 << "X.TKW" << true;
    QTest::newRow("options before run")
        << QStringList{"--json", "--repeat", "3", "--run", "video"} << M::Run << "video" << "" << 3
        << "" << true;
    QTest::newRow("help") << QStringList{"--help"} << M::Help << "" << "" << 1 << "" << false;
    QTest::newRow("version") << QStringList{"--version"} << M::Version << "" << "" << 1 << ""
                             << false;

    QTest::newRow("unknown test") << QStringList{"--run", "gpu"} << M::Error
                                  << "unknown test: gpu (all, cpu, disk or video)" << "" << 1
                                  << "" << false;
    QTest::newRow("missing value") << QStringList{"--run"} << M::Error << "--run needs a value"
                                   << "" << 1 << "" << false;
    QTest::newRow("value is an option") << QStringList{"--run", "--json"} << M::Error
                                        << "--run needs a value" << "" << 1 << "" << false;
    QTest::newRow("unknown option") << QStringList{"--fast"} << M::Error
                                    << "unknown option: --fast" << "" << 1 << "" << false;
    QTest::newRow("bad drive") << QStringList{"--run", "disk", "--drive", "dd"} << M::Error
                               << "--drive needs a drive such as D:, not dd" << "" << 1 << ""
                               << false;
    QTest::newRow("repeat zero") << QStringList{"--run", "cpu", "--repeat", "0"} << M::Error
                                 << "--repeat needs a whole number from 1 to 1000, not 0" << ""
                                 << 1 << "" << false;
    QTest::newRow("repeat text") << QStringList{"--run", "cpu", "--repeat", "x"} << M::Error
                                 << "--repeat needs a whole number from 1 to 1000, not x" << ""
                                 << 1 << "" << false;
    QTest::newRow("options without run") << QStringList{"--json"} << M::Error
                                         << "these options need --run" << "" << 1 << "" << false;
    QTest::newRow("stray argument") << QStringList{"--run", "cpu", "extra"} << M::Error
                                    << "unexpected argument: extra" << "" << 1 << "" << false;
}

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
    if (mode == CommandLine::Mode::Error)
        QCOMPARE(command.error, detail);
    else if (mode == CommandLine::Mode::Window)
        QCOMPARE(command.file, detail);
    else if (mode == CommandLine::Mode::Run)
        QCOMPARE(command.tests, detail);
    QCOMPARE(command.drive, drive);
    QCOMPARE(command.repeat, repeat);
    QCOMPARE(command.save, save);
    QCOMPARE(command.json, json);
}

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
    std::sort(values.begin(), values.end());
    QCOMPARE(cpu["score"].toInteger(), values.at(1));
    QCOMPARE(cpu["min"].toInteger(), values.first());
    QCOMPARE(cpu["max"].toInteger(), values.last());
    QVERIFY(values.first() < values.at(1) && values.at(1) < values.last());
    QCOMPARE(json["repeat"].toInt(), 3);
    QCOMPARE(json["information"].toObject().size(), 13);
    QVERIFY(!json.object().contains("total"));
}

void TestCli::savedRunLoadsBackWithTheSameScores()
{
    FakePlatform fake;
    fake.clock.setStep(0.01);
    ScriptedOutput output;
    const CommandLine command = parseCommandLine({"--run", "all", "--save", "run.tkw"});
    QCOMPARE(runScripted(command, fake.platform(), output), 0);
    const QStringList lines = output.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith("CPU "));
    QVERIFY(lines.at(1).startsWith("VIDEO "));
    QVERIFY(lines.at(2).startsWith("DISK "));
    QVERIFY(lines.at(3).startsWith("TOTAL "));

    TKWBench app(fake.platform());
    app.startUp();
    app.fileForm().setWindowTitle("Load");
    loadBenchmarkFile(app, "RUN.TKW");
    QCOMPARE(app.state().loadFailed, 0);
    QCOMPARE(QString("CPU %1").arg(app.results().cpu[CURRENT]), lines.at(0));
    QCOMPARE(QString("VIDEO %1").arg(app.results().video[CURRENT]), lines.at(1));
    QCOMPARE(QString("DISK %1").arg(app.results().disk[CURRENT]), lines.at(2));
    QCOMPARE(app.results().computerName[CURRENT], QString("This computer"));
}

void TestCli::unknownDriveIsAnError()
{
    FakePlatform fake;
    ScriptedOutput output;
    QCOMPARE(runScripted(parseCommandLine({"--run", "disk", "--drive", "Q:"}), fake.platform(),
                         output),
             2);
    QCOMPARE(output.err, QString("tkwbench: drive Q: does not exist\n"));
    QVERIFY(output.out.isEmpty());
}

void TestCli::badCommandLineExitsWithStatusTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("unknown test") << QStringList{"--run", "gpu"} << 2 << "";
    QTest::newRow("missing value") << QStringList{"--repeat"} << 2 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "TKW-Windows-Benchmark 3.0";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: tkwbench [FILE.TKW]";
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
    const QStringList err = QString::fromLocal8Bit(program.readAllStandardError())
                                .split('\n', Qt::SkipEmptyParts);
    const QStringList out = QString::fromLocal8Bit(program.readAllStandardOutput())
                                .split('\n', Qt::SkipEmptyParts);
    if (status == 2) {
        QCOMPARE(err.size(), 1);
        QVERIFY(err.first().startsWith("tkwbench: "));
        QVERIFY(out.isEmpty());
    } else {
        QCOMPARE(out.first(), firstLine);
    }
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
