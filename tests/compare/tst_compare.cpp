/*
 * Tests the comparison of computers from its arithmetic up to its window. The helpers build sets
 * in memory or write benchmark files onto the fake drives, and the expected figures follow from a
 * base of 300 in each test. The lower tests call the interval, table and export functions
 * directly, the command line tests go through compare() and look at exit status and output, and
 * the window tests drive a FakeApp by its menu, with scripts queued beforehand to answer the modal
 * dialogs. The first set is the base, A, and the others are shown as multiples of it.
 */
#include "app/commandline.h"
#include "app/comparerun.h"
#include "app/scriptedrun.h"
#include "common/fakeapp.h"
#include "compare/comparecomputers.h"
#include "compare/comparisonexport.h"
#include "compare/comparisongraph.h"
#include "compare/comparisonsources.h"
#include "compare/comparisontable.h"
#include "compare/multipleinterval.h"
#include "platform/testing/fakeplatform.h"
#include "results/resultstexts.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {
// The source is the name with .TKW added, which the outputs show in brackets after the name.
// Without runs the set stands for a benchmark file.
ComparisonSet setOf(const QString &name, std::array<double, 3> scores,
                    std::array<QList<double>, 3> runs = {})
{
    ComparisonSet set;
    set.name = name;
    set.source = name + QStringLiteral(".TKW");
    set.scores = scores;
    set.runs = runs;
    return set;
}

// Takes the list by value, so the shared constants keep their numbers. Scaling the runs scales
// their median by the same factor.
QList<double> times(QList<double> runs, double factor)
{
    for (double &run : runs)
        run *= factor;
    return runs;
}

// A benchmark file of a computer with these scores.
QByteArray benchmark(std::array<double, 3> scores, const QByteArray &computer)
{
    // The layout goes by line: the heading, the three scores, thirteen information lines numbered
    // 3 to 15, a drive, and then the notes, whose first line is the computer's name. 17
    // significant digits bring each double back exactly.
    QByteArray file = "TKW Benchmark 3.0\r\n";
    for (double score : scores)
        file += ' ' + QByteArray::number(score, 'g', 17) + ' ';
    file += "\r\n";
    for (int line = 3; line <= 15; ++line)
        file += "info " + QByteArray::number(line) + "\r\n";
    return file + "C:\r\n" + computer + "\r\nsecond note line\r\n";
}

// The base of most tests. With 300 throughout, a multiple is the score divided by 300: 1,500,000
// gives 5,000 and 13,000 gives 43.3.
const std::array<double, 3> Ref486{300, 300, 300};
const std::array<double, 3> Modern{1500000, 240000, 13000};
// A score of 0 means no result for that test, so DISK and with it TOTAL have no multiple.
const std::array<double, 3> NoDisk{1450000, 0, 60000};
const std::array<double, 3> Near{900000, 250000, 60000};
// Both lists have a lower median of 100, the fourth of seven values in order, so their multiple is
// exactly 1 while the runs still scatter.
const QList<double> SameA{100, 101, 99, 100, 102, 98, 100};
const QList<double> SameB{101, 99, 100, 102, 98, 100, 101};

QStringList cellsOf(const QString &line)
{
    // Columns lie at least two spaces apart, which keeps a name such as "Standard 486DX 33 MHz" in
    // one cell.
    return line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
}

struct Run
{
    int status;
    ScriptedOutput output;
};

// Goes through the real parser, so the tests cover the option names too. The arguments start after
// the program's name.
Run compare(FakePlatform &fake, const QStringList &arguments)
{
    Run run;
    run.status = runCompare(parseCommandLine(arguments), fake.platform(), run.output);
    return run;
}

// Four sets on the fake drives: the 486, a modern machine, one without DISK, a near one.
QStringList fourSets(FakePlatform &fake)
{
    // The order of the returned paths sets the letters: the 486 is A, then B, C and D.
    fake.writeHostFile("C:\\REF486.TKW", benchmark(Ref486, "Standard 486DX 33 MHz"));
    fake.writeHostFile("C:\\MODERN.TKW", benchmark(Modern, "Modern"));
    fake.writeHostFile("D:\\LAB\\NODISK.TKW", benchmark(NoDisk, "No disk"));
    fake.writeHostFile("D:\\LAB\\NEAR.TKW", benchmark(Near, "Near"));
    return {fake.hostPath("C:\\REF486.TKW"), fake.hostPath("C:\\MODERN.TKW"),
            fake.hostPath("D:\\LAB\\NODISK.TKW"), fake.hostPath("D:\\LAB\\NEAR.TKW")};
}

// RFC 4180 read back: quoted fields, doubled quotes, CRLF rows.
QList<QStringList> readCsv(const QString &text)
{
    // Starts with one open row. A field is stored when a comma or CRLF follows it, so the text has
    // to end in CRLF for its last field to count.
    QList<QStringList> rows{QStringList()};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so it is looked for before the closing
            // quote: "a ""b""" reads as a "b".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.last() << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.last() << field;
            field.clear();
            rows.append(QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    // The CRLF at the end of the text has opened a row that nothing fills.
    if (rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// Sets in other scripts, with runs, conditions and warnings, as a lab would compare them.
QList<ComparisonSet> labSets()
{
    ComparisonSet base = setOf(QStringLiteral("Лаборатория 1"), {300, 300, 300});
    // The & and the angle brackets are there for htmlStandsAlone(), which expects them escaped.
    base.notes = QStringLiteral("Лаборатория 1\nΣημείωση & <notes>\n");
    base.information = {QStringLiteral("Windows 3.1"), QStringLiteral("486DX")};
    // Each score is the median of its runs. Against the base of 300 the multiples are 500, 300 and
    // 100.
    ComparisonSet tokyo =
        setOf(QStringLiteral("東京の計算機"), {150000, 90000, 30000},
              {QList<double>{149000, 150000, 152000}, QList<double>{88000, 90000, 91000},
               QList<double>{29000, 30000, 30500}});
    tokyo.conditions = {QStringLiteral("governor: performance")};
    tokyo.warnings = {QStringLiteral("DISK: The disk test ran on tmpfs")};
    tokyo.timestamp = QStringLiteral("2026-12-22T11:30:05+01:00");
    // Slower machines belong in the set too: 600 and 900 give 2 and 3, and the 0 leaves DISK and
    // TOTAL empty.
    ComparisonSet slow = setOf(QStringLiteral("Trage PC"), {600, 0, 900});
    return {base, tokyo, slow};
}
} // namespace

// The class keeps no members, so no test relies on another having run before it. A slot ending in
// _data supplies the rows for the test of the same name.
class TestCompare : public QObject
{
    Q_OBJECT

private slots:
    void intervalOfAMultiple_data();
    void intervalOfAMultiple();
    void intervalsAreTheSameBytesOnEveryCall();
    void tableOfManySets_data();
    void tableOfManySets();
    void twoRunOutputsCarryTheirIntervals();
    void aSetThatDoesNotLoadStopsTheComparison_data();
    void aSetThatDoesNotLoadStopsTheComparison();
    void setsAreFoundAsTheWindowsFileIs();
    void csvAndMarkdownHoldTheTable();
    void htmlStandsAlone();
    void svgBarsMatchTheMultiples();
    void exportOnTheCommandLineSavesTheFile();
    void windowComparesAndReadsOut();
    void windowWorksFromTheKeyboard();
    void exportMenuSavesTheWindowsSets();
    void exportMenuWithoutTheWindowSavesTheMainWindowsSets();
};

void TestCompare::intervalOfAMultiple_data()
{
    QTest::addColumn<QList<double>>("base");
    QTest::addColumn<QList<double>>("other");
    QTest::addColumn<int>("uncertainty");
    QTest::addColumn<double>("low");  // the interval starts at or above it...
    QTest::addColumn<double>("high"); // ...and ends at or below it; 0: no interval
    QTest::addColumn<QString>("verdict");

    // The medians are equal, so the multiple is 1 and lies inside the interval; that is what the
    // verdict puts into words.
    QTest::newRow("the same machine twice")
        << SameA << SameB << int(Uncertainty::Interval) << 0.97 << 1.03 << "no clear difference";
    // 150 against 100 is 1.5, and an interval of 1.45 to 1.55 stays clear of 1, so the verdict is
    // empty.
    QTest::newRow("half as fast again")
        << SameA << times(SameB, 1.5) << int(Uncertainty::Interval) << 1.45 << 1.55 << "";
    // The empty list makes the base an exact 300, and the runs times 3 have a median of 300. Runs
    // on one side are enough for an interval.
    QTest::newRow("a benchmark file against runs")
        << QList<double>{} << times(SameB, 3) << int(Uncertainty::Interval) << 0.97 << 1.03
        << "no clear difference";
    // One run on each side says nothing about scatter, so no interval is expected, although 150
    // against 100 is a multiple of 1.5.
    QTest::newRow("one run each") << QList<double>{100} << QList<double>{150}
                                  << int(Uncertainty::OneRunEach) << 0.0 << 0.0 << "";
    QTest::newRow("two benchmark files")
        << QList<double>{} << QList<double>{} << int(Uncertainty::Exact) << 0.0 << 0.0 << "";
}

void TestCompare::intervalOfAMultiple()
{
    QFETCH(QList<double>, base);
    QFETCH(QList<double>, other);
    QFETCH(int, uncertainty);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, verdict);

    // With runs the score has to be their lower median, as in a real run's output; without them
    // the given figure is used.
    const auto scoreOf = [](const QList<double> &runs, double exact) {
        return runs.isEmpty() ? exact : lowerMedian(runs);
    };
    // A set without runs is a benchmark file: the 486's 300 against three times 100.
    const SampledScores a{{scoreOf(base, 300), 300, 300}, {base, {}, {}}};
    // DISK and VIDEO are 300 on both sides with no runs, so only CPU varies from row to row.
    const SampledScores b{{scoreOf(other, 300), 300, 300}, {other, {}, {}}};
    QCOMPARE(int(uncertaintyOf(a, b)), uncertainty);
    const auto intervals = bootstrapMultiples(a, b);
    const double multiple = b.scores[0] / a.scores[0];
    // A high of 0 is the rows' mark for "no interval"; low is not looked at then.
    if (high == 0) {
        QVERIFY(!intervals[0]);
    } else {
        QVERIFY(intervals[0]);
        QVERIFY2(intervals[0]->low >= low && intervals[0]->high <= high,
                 qPrintable(QString("%1 to %2").arg(intervals[0]->low).arg(intervals[0]->high)));
        // Whatever its width, the interval has to hold the multiple shown beside it.
        QVERIFY(intervals[0]->low <= multiple && multiple <= intervals[0]->high);
        // TOTAL has all three tests in both sets, and its own interval.
        QVERIFY(intervals[3]);
        QVERIFY(!intervals[1]); // 300 against 300, no runs on either side: exact
    }
    QCOMPARE(differenceVerdict(multiple, intervals[0]), verdict);
}

// Guards repeatability: intervals drawn differently on each call would make two outputs of the
// same files differ.
void TestCompare::intervalsAreTheSameBytesOnEveryCall()
{
    // The runs are scaled so that each median equals its score: 100, 200 and 300 here, and 150,
    // 200 and 300 in b.
    const SampledScores a{{100, 200, 300}, {SameA, times(SameA, 2), times(SameA, 3)}};
    const SampledScores b{{150, 200, 300}, {times(SameB, 1.5), times(SameB, 2), times(SameB, 3)}};
    const auto first = bootstrapMultiples(a, b);
    const auto second = bootstrapMultiples(a, b);
    for (int group = 0; group < 4; ++group) {
        QVERIFY(first[group] && second[group]);
        // Compares bits instead of rounded values, so a difference in the last digit fails as
        // well.
        QVERIFY(std::memcmp(&*first[group], &*second[group], sizeof(MultipleInterval)) == 0);
    }
    // And the text of the table with them.
    const QList<ComparisonSet> sets{setOf("A", a.scores, a.runs), setOf("B", b.scores, b.runs)};
    // compareWithBase() is worked out anew on each side, so its own calculation is covered too,
    // not just the printing.
    QCOMPARE(comparisonText(sets, compareWithBase(sets)),
             comparisonText(sets, compareWithBase(sets)));
}

void TestCompare::tableOfManySets_data()
{
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QList<QStringList>>("table");

    // Multiples are shown to three significant digits: 1,450,000 / 300 = 4,833.3 becomes 4,830.
    // TOTAL for B is (5,000 + 800 + 43.3) / 3 = 1,947.8, shown as 1,950.
    const QString t = QStringLiteral("\u00d7");
    const QString dash = QStringLiteral("\u2013");
    const QStringList rowNames{"CPU", "DISK", "VIDEO", "TOTAL"};
    // The columns B (Modern), C (no DISK, so no TOTAL) and D (Near) of the 486.
    const QHash<QString, QStringList> column{
        {"B", {"5,000" + t, "800" + t, "43.3" + t, "1,950" + t}},
        {"C", {"4,830" + t, dash, "200" + t, dash}},
        {"D", {"3,000" + t, "833" + t, "200" + t, "1,340" + t}}};
    // Builds the whole expected table from the order of the letters. The test names and the base
    // stay in front, as sorting moves only the columns after them.
    const auto table = [&](const QString &order) {
        QStringList heading{"Test", "Standard 486DX 33 MHz"};
        for (QChar letter : order)
            heading << QString(letter) + " \u00f7 A";
        QList<QStringList> rows{heading};
        for (int row = 0; row < 4; ++row) {
            QStringList cells{rowNames[row], "300"};
            for (QChar letter : order)
                cells << column[QString(letter)][row];
            rows << cells;
        }
        return rows;
    };
    QTest::newRow("in the order given") << QString() << table("BCD");
    QTest::newRow("by cpu") << "cpu" << table("BCD");
    // 833 for D comes before 800 for B; C has no DISK and goes last instead of counting as 0.
    QTest::newRow("by disk, the set without it last") << "disk" << table("DBC");
    // C and D both have 60,000 / 300 = 200 and keep the order given, so the sort has to be stable.
    QTest::newRow("by video, equal ones as given") << "video" << table("CDB");
    // Written in capitals to show that the option takes the name in either case.
    QTest::newRow("by total") << "TOTAL" << table("BDC");
}

void TestCompare::tableOfManySets()
{
    QFETCH(QString, sort);
    QFETCH(QList<QStringList>, table);

    FakePlatform fake;
    QStringList arguments = QStringList{"--compare"} + fourSets(fake);
    // Without a sort the option is left out altogether, so that row tests the default.
    if (!sort.isEmpty())
        arguments << "--sort" << sort;
    const Run run = compare(fake, arguments);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.output.err.isEmpty(), qPrintable(run.output.err));
    const QStringList lines = run.output.out.split('\n');
    QVERIFY(lines.at(0).startsWith("A  Standard 486DX 33 MHz  ("));
    QVERIFY(lines.at(2).startsWith("C  No disk  ("));
    QCOMPARE(lines.at(4), QString());
    QList<QStringList> shown;
    for (int line = 5; line < 10; ++line)
        shown << cellsOf(lines.at(line));
    QCOMPARE(shown, table);
    QCOMPARE(lines.size(), 11); // nothing more: benchmark files carry no runs to speak of

    // The other outputs give the same table.
    arguments << "--csv";
    QCOMPARE(readCsv(compare(fake, arguments).output.out), table);
    // Replaces --csv, so the sort option before it stays in force.
    arguments.last() = "--json";
    const QJsonObject json =
        QJsonDocument::fromJson(compare(fake, arguments).output.out.toUtf8()).object();
    const QJsonArray columns = json["columns"].toArray();
    // Three columns but four files, because the base is a file without a column of its own.
    QCOMPARE(columns.size(), 3);
    QCOMPARE(json["files"].toArray().size(), 4);
    // The first letter of the first multiple's heading tells which file has to lead the JSON
    // columns, so the sort is checked there as well.
    QCOMPARE(columns.at(0)["file"].toString().section('/', -1),
             QString(table[0][2].at(0) == 'B'   ? "MODERN.TKW"
                     : table[0][2].at(0) == 'C' ? "NODISK.TKW"
                                                : "NEAR.TKW"));
    for (const QJsonValue &value : columns) {
        // A missing total has to be null, not 0. The totals of the others are about 1,948 and
        // 1,344, both over the 1,000 asked for.
        if (value["computer"].toString() == "No disk")
            QVERIFY(value["ratios"]["total"].isNull());
        else
            QVERIFY(value["ratios"]["total"].toDouble() > 1000);
    }
}

void TestCompare::twoRunOutputsCarryTheirIntervals()
{
    // A run's output cut down to what this test needs: the program's name, a host and CPU with its
    // runs. DISK and VIDEO are left out.
    const auto runJson = [](const QList<double> &cpu) {
        QJsonArray runs;
        for (double run : cpu)
            runs.append(run);
        const QJsonObject root{
            {"program", "TKW-Windows-Benchmark"},
            {"host", "labpc"},
            {"scores",
             QJsonObject{{"cpu", QJsonObject{{"score", lowerMedian(cpu)}, {"runs", runs}}}}}};
        return QJsonDocument(root).toJson();
    };
    FakePlatform fake;
    fake.writeHostFile("C:\\A.JSO", runJson(SameA));
    fake.writeHostFile("C:\\B.JSO", runJson(times(SameB, 1.5)));
    fake.writeHostFile("C:\\ONE.JSO", runJson({150}));
    const Run two =
        compare(fake, {"--compare", fake.hostPath("C:\\A.JSO"), fake.hostPath("C:\\B.JSO")});
    QCOMPARE(two.status, 0);
    // Two lines for the sets, a blank one and the heading come before the CPU row. With two sets
    // the table also shows B's own score, which puts the multiple in the fourth cell.
    const QStringList cpu = cellsOf(two.output.out.split('\n').at(4));
    QCOMPARE(cpu.at(0), QString("CPU"));
    // Accepts 1.5 or 1.50, with a lower end from 1.4 up and an upper end beginning with 1.5.
    QVERIFY2(QRegularExpression("^1\\.50?\u00d7 \\(1\\.[45]\\d*\u20131\\.5\\d*\\)$")
                 .match(cpu.at(3))
                 .hasMatch(),
             qPrintable(cpu.at(3)));

    const Run one =
        compare(fake, {"--compare", fake.hostPath("C:\\A.JSO"), fake.hostPath("C:\\ONE.JSO")});
    // Checks the end of the text, as the note about the interval has to come after the table and a
    // blank line.
    QVERIFY2(one.output.out.endsWith("\n\nB \u00f7 A: one run each: no interval\n"),
             qPrintable(one.output.out));
}

void TestCompare::aSetThatDoesNotLoadStopsTheComparison_data()
{
    QTest::addColumn<QString>("broken"); // DOS path of the set that fails, or an argument
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "C:\\GONE.TKW"
                             << "Disk Error: File 'GONE.TKW' not found!";
    QTest::newRow("no benchmark file") << "C:\\OTHER.TKW"
                                       << "Error opening file: No TKW-Benchmark file.";
    QTest::newRow("broken JSON") << "C:\\BROKEN.JSO"
                                 << "Error opening file: No TKW-Benchmark run.";
    QTest::newRow("more runs than --repeat makes")
        << "C:\\MANY.JSO"
        << "Error opening file: More runs of a test than --repeat makes: no TKW-Benchmark run.";
    QTest::newRow("a kept run of the history") << "history:42"
                                               << "history runs are not available";
}

void TestCompare::aSetThatDoesNotLoadStopsTheComparison()
{
    QFETCH(QString, broken);
    QFETCH(QString, message);

    FakePlatform fake;
    // Four good sets surround the bad one, so a failure can come only from the argument put in
    // between.
    QStringList sets = fourSets(fake);
    fake.writeHostFile("C:\\OTHER.TKW", "Some other file\r\n");
    // Cut off inside a string, so it cannot be parsed at all.
    fake.writeHostFile("C:\\BROKEN.JSO", "{\"program\": \"TKW-Windows-");
    // The opening 1 and the thousand added in the loop make 1,001 runs.
    QByteArray many =
        "{\"program\": \"TKW-Windows-Benchmark\", \"scores\": {\"cpu\": {\"runs\": [1";
    for (int run = 0; run < 1000; ++run)
        many += ", 1";
    fake.writeHostFile("C:\\MANY.JSO", many + "]}}}");
    // A history name is no file and goes in as it stands; the DOS paths are turned into host
    // paths.
    const QString argument = broken.startsWith("history") ? broken : fake.hostPath(broken);
    // As the third of five, it fails after two sets that load. Standard output still has to be
    // empty: no partial table is printed.
    sets.insert(2, argument);
    const Run run = compare(fake, QStringList{"--compare"} + sets);
    QCOMPARE(run.status, 1);
    QVERIFY(run.output.out.isEmpty());
    // The message repeats the argument as it was given, so the user can tell which of several
    // files is meant.
    QCOMPARE(run.output.err, "tkwbench: " + argument + ": " + message + '\n');
}

// As `tkwbench FILE.TKW`: a host file relative to the shell's folder, else a DOS name in
// the program's folder.
void TestCompare::setsAreFoundAsTheWindowsFileIs()
{
    FakePlatform fake;
    // The same file name exists in both places with different computer names inside, so the name
    // in the output tells which file was read.
    fake.writeHostFile("C:\\TKW\\LABREF.TKW", benchmark(Ref486, "In the program's folder"));
    QTemporaryDir shell;
    QFile own(shell.filePath("LABREF.TKW"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write(benchmark(Modern, "In the shell's folder"));
    own.close();
    const QString before = QDir::currentPath();
    const Run inProgram = compare(fake, {"--compare", "labref.tkw", "LABREF.TKW"});
    // The folder is changed back before the first check, because a failing QCOMPARE leaves the
    // function at once and the tests after it would run in a folder already removed.
    QDir::setCurrent(shell.path());
    const Run inShell = compare(fake, {"--compare", "labref.tkw", "LABREF.TKW"});
    QDir::setCurrent(before);
    QCOMPARE(inProgram.status, 0);
    QVERIFY2(inProgram.output.out.startsWith("A  In the program's folder  (" +
                                             fake.hostPath("C:\\TKW\\LABREF.TKW") + ")\n"),
             qPrintable(inProgram.output.out + inProgram.output.err));
    QCOMPARE(inShell.status, 0);
    // Only the name in capitals is looked at, since the host's file has exactly that spelling.
    QVERIFY2(inShell.output.out.contains("B  In the shell's folder  (" + own.fileName() + ")\n"),
             qPrintable(inShell.output.out));
}

void TestCompare::csvAndMarkdownHoldTheTable()
{
    QList<ComparisonSet> sets = labSets();
    // One name holds what each format has to escape: a comma and quotes for CSV, a bar for
    // Markdown.
    sets[2].name = QStringLiteral("Comma, \"quoted\" | piped");
    const QList<ComparisonColumn> columns = compareWithBase(sets);
    const QList<QStringList> cells = comparisonCells(sets, columns);
    // Comparing cells after reading them back leaves the choice of quoting to the writer.
    QCOMPARE(readCsv(comparisonCsv(sets, columns)), cells);
    // The test's name, the base and one multiple each for B and C.
    QCOMPARE(cells.at(0).size(), 4);

    const QStringList markdown = comparisonMarkdown(sets, columns).split('\n');
    // The bar gets a backslash, or it would end the cell in a table. The brackets still show Trage
    // PC.TKW, because only the name was changed.
    QVERIFY2(markdown.contains("- **C** Comma, \"quoted\" \\| piped (Trage PC.TKW)"),
             qPrintable(markdown.join('\n')));
    const qsizetype heading = markdown.indexOf("| " + cells.at(0).join(" | ") + " |");
    // indexOf() gives -1 for a missing heading; stopping here also keeps the two at() calls below
    // within the list.
    QVERIFY(heading > 0);
    // Names align left and figures right.
    QCOMPARE(markdown.at(heading + 1), QString("|---|---:|---:|---:|"));
    QCOMPARE(markdown.at(heading + 2), "| " + cells.at(1).join(" | ") + " |");
}

void TestCompare::htmlStandsAlone()
{
    const QList<ComparisonSet> sets = labSets();
    const QString html = comparisonHtml(sets, compareWithBase(sets));
    // Stricter than looking for links: even an SVG namespace address would fail. The page must
    // load nothing from elsewhere.
    QVERIFY(!html.contains("http", Qt::CaseInsensitive));
    QVERIFY(!html.contains("src=", Qt::CaseInsensitive));
    QCOMPARE(html.count("<svg"), 1);
    // One text from each kind of content: names, escaped notes, information, conditions, warnings,
    // the runs with grouped thousands, and the time.
    for (const QString &text :
         {QString("Лаборатория 1"), QString("東京の計算機"),
          QString("Σημείωση &amp; &lt;notes&gt;"), QString("Windows 3.1"),
          QString("governor: performance"), QString("DISK: The disk test ran on tmpfs"),
          QString("149,000, 150,000, 152,000"), QString("2026-12-22T11:30:05+01:00")})
        QVERIFY2(html.contains(text), qPrintable(text));

    // The checks above have run by now, so a machine without the tool skips only the parse.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (libxml2-utils)");
    QTemporaryDir dir;
    QFile file(dir.filePath("lab.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    file.close();
    QProcess check;
    check.start(xmllint, {"--html", "--noout", file.fileName()});
    QVERIFY(check.waitForFinished(30000));
    QCOMPARE(check.exitCode(), 0);
    // The HTML 4 parser of libxml2 knows no SVG element names and says so; nothing else
    // may be reported.
    const QStringList messages =
        QString::fromUtf8(check.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression svgTag("HTML parser error : Tag (svg|g|path|rect|text|polyline|"
                                    "defs|title|desc) invalid$");
    // xmllint prints three lines for each message: the message, the source line and a marker under
    // the place. Only the first of each three is matched.
    for (qsizetype line = 0; line < messages.size(); line += 3)
        QVERIFY2(svgTag.match(messages.at(line)).hasMatch(), qPrintable(messages.at(line)));
}

void TestCompare::svgBarsMatchTheMultiples()
{
    const QList<ComparisonSet> sets = labSets();
    const QList<ComparisonColumn> columns = compareWithBase(sets);
    const QSize size(960, 640);
    const QString svg = QString::fromUtf8(comparisonSvg(sets, columns, size));
    // comparisonAxis() works from the area and the font it is given, so both have to match the
    // drawing for the positions to agree.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    const ComparisonAxis axis =
        comparisonAxis(QRectF(QPointF(0, 0), QSizeF(size)), sets, columns, font);
    // Each column's bars in its colour, as wide as 1× to its multiple on the axis.
    for (const ComparisonColumn &column : columns) {
        // name() gives the colour as #rrggbb, the form looked for in the group's fill.
        const QString fill = toQColor(comparisonColour(column.set)).name();
        QList<double> widths;
        // The lazy match ends at the group's first closing tag, and the option lets it run across
        // line breaks.
        const QRegularExpression group("<g fill=\"" + fill + "\"[^>]*>(.*?)</g>",
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression rect("<rect [^>]*width=\"([0-9.]+)\"");
        for (auto g = group.globalMatch(svg); g.hasNext();) {
            const QString inside = g.next().captured(1);
            for (auto r = rect.globalMatch(inside); r.hasNext();)
                widths << r.next().captured(1).toDouble();
        }
        // A multiple below 1 would lie to the left of the 1× line, hence the absolute value. A
        // missing one has no bar: C gets CPU and VIDEO, which with the legend's box makes three
        // widths.
        QList<double> expected;
        for (const std::optional<double> &multiple : column.multiples) {
            if (multiple)
                expected << std::abs(axis.x(*multiple) - axis.x(1));
        }
        // The first is the legend's box.
        QVERIFY2(widths.size() == expected.size() + 1, qPrintable(fill));
        // Index bar + 1 steps over the legend. A difference of one unit is allowed for rounding in
        // the SVG's numbers.
        for (qsizetype bar = 0; bar < expected.size(); ++bar)
            QVERIFY2(std::abs(widths[bar + 1] - expected[bar]) <= 1,
                     qPrintable(QString("%1 against %2").arg(widths[bar + 1]).arg(expected[bar])));
    }
}

void TestCompare::exportOnTheCommandLineSavesTheFile()
{
    FakePlatform fake;
    const QStringList sets = fourSets(fake);
    // The four names differ only in their extension. The size check shows that something was
    // written; the contents are checked by the format tests.
    for (const QString name : {"LAB.CSV", "LAB.HTML", "LAB.SVG", "LAB.MD"}) {
        const QString out = fake.hostPath(QStringLiteral("D:\\") + name);
        const Run run =
            compare(fake, QStringList{"--compare"} + sets + QStringList{"--export", out});
        QCOMPARE(run.status, 0);
        QVERIFY(run.output.out.isEmpty());
        QFile file(out);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY(file.size() > 100);
    }
    // The folder NO was never made, so the file cannot be created; this has to end as status 1
    // with a message.
    const Run refused =
        compare(fake, QStringList{"--compare"} + sets +
                          QStringList{"--export", fake.hostPath("D:\\NO\\LAB.CSV")});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.output.err.contains("could not save the export"));
}

void TestCompare::windowComparesAndReadsOut()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_Compare");
    auto *window = app.findChild<CompareComputers *>("CompareComputers");
    QVERIFY(window);
    QVERIFY(window->isVisible());
    for (const ComparisonSet &set : labSets())
        QVERIFY(window->addSet(set));
    // A fourth through the program's file dialog.
    fake.writeHostFile("C:\\TKW\\NEAR.TKW", benchmark(Near, "Near"));
    // Queued before the call, because addFromDialog() returns only after its modal dialog has
    // closed. The script types a lower-case name without extension, which has to find NEAR.TKW.
    fake.dialogs.modalScripts.enqueue([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("near");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    });
    window->addFromDialog();
    QCOMPARE(window->sets().size(), 4);
    QCOMPARE(window->sets().at(3).name, QString("Near"));

    auto *table = window->findChild<QTableView *>("TBL_Compare");
    const QAbstractItemModel *model = table->model();
    // One column for the base and three for the multiples; rows are the tests, so index(1, 2) is
    // DISK of C.
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("B \u00f7 A"));
    QCOMPARE(model->index(1, 2).data().toString(), QString("\u2013")); // C has no DISK
    // 900,000 / 300 = 3,000. The text for screen readers names the test and the column, as a cell
    // alone would not.
    QCOMPARE(model->index(0, 3).data(Qt::AccessibleTextRole).toString(),
             "CPU, D \u00f7 A: " + ratioText(3000) + "\u00d7");
    const QString description =
        window->findChild<QWidget *>("Pic_Compare")->accessibleDescription();
    const QStringList lines = description.split('\n');
    // One line for each set compared with the base, in the order of the columns.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith("B, 東京の計算機: CPU " + ratioText(500) + "\u00d7 ("),
             qPrintable(description));
    QVERIFY(lines.at(1).contains("DISK \u2013"));
    QVERIFY(lines.at(2).endsWith(" of A, Лаборатория 1"));

    // Hidden, and sorted by DISK: D (833×) before B (300×).
    window->setShown(2, false);
    // Group 1 is DISK. The sort is set from code here, and the box is expected to follow it.
    window->setSortGroup(1);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("D \u00f7 A"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("B \u00f7 A"));
    QCOMPARE(window->findChild<QComboBox *>("CMB_Sort")->currentText(), QString("DISK"));
    QVERIFY(!window->findChild<QWidget *>("Pic_Compare")->accessibleDescription().contains("C, "));

    // A kept run of the history comes through the history's loader; none is kept yet.
    QVERIFY(!window->addNamed("history:7"));
    QCOMPARE(fake.dialogs.boxes.last().text, QString("history runs are not available"));

    // The ninth is refused with a box.
    for (int set = 4; set < MaxComparisonSets; ++set)
        QVERIFY(window->addSet(labSets().at(1)));
    // All places are taken by now. addSet() just returns false, while addFromDialog() tells the
    // user; no script is queued for a file dialog this time.
    QVERIFY(!window->addSet(labSets().at(1)));
    window->addFromDialog();
    QCOMPARE(fake.dialogs.boxes.last().text, QString("At most eight computers can be compared."));

    // The window is kept: the menu shows the same one again.
    window->close();
    app.choose("MNU_Info_Compare");
    // A second window would show up as another child of the app. The sets are still there, so
    // closing does not empty the list.
    QCOMPARE(app.findChildren<CompareComputers *>().size(), 1);
    QCOMPARE(window->sets().size(), MaxComparisonSets);
}

void TestCompare::windowWorksFromTheKeyboard()
{
    FakePlatform fake;
    FakeApp app(fake);
    // Shown here, unlike in the other window tests, because keyboard focus needs windows that are
    // really active.
    app.show();
    app.choose("MNU_Info_Compare");
    auto *window = app.findChild<CompareComputers *>("CompareComputers");
    for (const ComparisonSet &set : labSets())
        window->addSet(set);
    // Every control is named for tests and for screen readers.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Labels take no focus but are still read out, so they are checked; other parts without
        // focus are passed over.
        if (child->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel *>(child))
            continue;
        if (child->parentWidget() != window)
            continue; // the parts a Qt control is made of
        QVERIFY2(!child->objectName().isEmpty(), child->metaObject()->className());
        QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
    }
    // Tab reaches each control in turn.
    QApplication::setActiveWindow(window);
    // Key presses go to the focus widget, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->findChild<QWidget *>("Pic_Compare")->setFocus();
    QStringList reached;
    // The name is noted before Tab is pressed, so eight rounds record the starting control and the
    // seven after it.
    for (int press = 0; press < 8 && QApplication::focusWidget(); ++press) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(reached, (QStringList{"Pic_Compare", "LST_Sets", "BTN_Add", "BTN_Remove", "CMB_Sort",
                                   "BTN_Export", "BTN_Close", "TBL_Compare"}));
    // Space on a set in the list hides it.
    auto *list = window->findChild<QListWidget *>("LST_Sets");
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    // Row 0 is the base, so row 1 is set B. With B hidden, only the column of set 2 is left.
    QCOMPARE(window->shownColumns().size(), 1);
    QCOMPARE(window->shownColumns().first().set, 2);
}

void TestCompare::exportMenuSavesTheWindowsSets()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    app.choose("MNU_Info_Compare");
    auto *window = app.findChild<CompareComputers *>("CompareComputers");
    for (const ComparisonSet &set : labSets())
        window->addSet(set);
    // Hiding C makes the export differ from the full table, so the check below shows that hidden
    // columns stay out.
    window->setShown(2, false);
    QString title;
    // The script runs inside choose(), while title is still in scope, so catching it by reference
    // works.
    fake.dialogs.modalScripts.enqueue([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("lab.csv");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    });
    app.choose("MNU_File_Export");
    QCOMPARE(title, QString("Export"));
    // The name typed as lab.csv is expected in capitals in the benchmark folder.
    QFile saved(fake.hostPath(app.state().benchmarkDir + "\\LAB.CSV"));
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
    // The sets go in whole and only the columns are limited to those shown, as in the window.
    QCOMPARE(QString::fromUtf8(saved.readAll()),
             comparisonCsv(window->sets(), window->shownColumns()));
}

void TestCompare::exportMenuWithoutTheWindowSavesTheMainWindowsSets()
{
    FakePlatform fake;
    FakeApp app(fake);
    app.startUp();
    BenchResults &results = app.results();
    // The current computer gets no DISK or VIDEO score, so CPU alone has a multiple.
    results.cpu[REFERENCE] = results.disk[REFERENCE] = results.video[REFERENCE] = 300;
    results.cpu[CURRENT] = 3000;
    results.computerName[REFERENCE] = QStringLiteral("Standard 486DX 33 MHz");
    results.computerName[CURRENT] = QStringLiteral("This computer");
    fake.dialogs.modalScripts.enqueue([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText("main.md");
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    });
    app.choose("MNU_File_Export");
    QFile saved(fake.hostPath(app.state().benchmarkDir + "\\MAIN.MD"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // With two sets the second computer's own scores stand in a column before the multiple.
    QVERIFY2(text.contains("| Test | Standard 486DX 33 MHz | This computer | B \u00f7 A |"),
             qPrintable(text));
    // 3,000 / 300 = 10. ratioText() writes the figure, so the test does not fix its number of
    // digits.
    QVERIFY(text.contains("| CPU | 300 | 3,000 | " + ratioText(10) + "\u00d7 |"));
}

QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
