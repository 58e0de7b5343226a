#include "app/commandline.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Mode)

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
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

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
