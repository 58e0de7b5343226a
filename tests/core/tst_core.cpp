/*
 * Checks the DOS text reader and writer on byte strings in memory, without files or a display.
 * Bytes go into a DosTextReader, whose read calls hand the value back through a reference and
 * return a DOS error number: 0 for success, 62 at the end of the input, 13 for text that is no
 * number. The encoder and the numeric print form are checked in both directions: their output is
 * compared, then read back.
 */
#include "core/dostextfile.h"

#include <QTest>

// The DOS text codec: reading lines, fields and numbers as DOS input does, the code
// page, and the numeric print form.
class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order. A slot ending in _data is no test: it runs
    // before its namesake and supplies the rows, so the two names must stay a pair.
    void readLines_data();
    void readLines();
    void readFields_data();
    void readFields();
    void readNumbers_data();
    void readNumbers();
    void numbersThenLine();
    void decoding_data();
    void decoding();
    void encoding_data();
    void encoding();
    void numericPrintForm_data();
    void numericPrintForm();
};

void TestTextCodec::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"};
    QTest::newRow("lone CR") << QByteArray("one\rtwo\r") << QStringList{"one", "two"};
    QTest::newRow("lone LF") << QByteArray("one\ntwo\n") << QStringList{"one", "two"};
    // CR and LF count as one line end only in that order. Here LF ends "a", CR then ends an empty
    // line, and "b" runs to the end of the input.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("last line without end") << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    QTest::newRow("blanks and commas kept")
        << QByteArray(" a, \"b\" \r\n") << QStringList{" a, \"b\" "};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestTextCodec::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    DosTextReader reader(bytes);
    QString line;
    for (const QString &expected : lines) {
        QCOMPARE(reader.readLine(line), 0);
        QCOMPARE(line, expected);
    }
    // The end must be known as soon as the last line is read, with or without a line end after it.
    // One more read then gives 62 and empties the string, which may still hold the last line.
    QVERIFY(reader.atEnd());
    QCOMPARE(reader.readLine(line), 62);
    QCOMPARE(line, QString());
}

void TestTextCodec::readFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("header line") << QByteArray("TKW Benchmark 3.0\r\nnext\r\n")
                                 << QStringList{"TKW Benchmark 3.0", "next"};
    QTest::newRow("leading blanks skipped, trailing trimmed")
        << QByteArray("   C:\\TKW   \r\n") << QStringList{"C:\\TKW"};
    QTest::newRow("commas split") << QByteArray("a,b , c\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("quotes removed, comma inside kept")
        << QByteArray("\"Pentium, 90 MHz\",x\r\n") << QStringList{"Pentium, 90 MHz", "x"};
    QTest::newRow("text after closing quote dropped")
        << QByteArray("\"ab\"cd,e\n") << QStringList{"ab", "e"};
    // Four fields: the comma ends the first, the line end after it the second, the empty line is
    // the third, and z needs no line end.
    QTest::newRow("empty fields") << QByteArray(",\r\n\r\nz") << QStringList{"", "", "", "z"};
    QTest::newRow("unclosed quote ends at line end")
        << QByteArray("\"open\r\nnext") << QStringList{"open", "next"};
    QTest::newRow("tab is a blank") << QByteArray("\tx\r\n") << QStringList{"x"};
    QTest::newRow("long run of blanks, then a tab") << QByteArray(1027, ' ') + "\t value \r\n"
                                                    << QStringList{"value"};
    QTest::newRow("line of blanks only") << QByteArray(1024, ' ') + "\r\n" << QStringList{""};
    // The bytes that settle the encoding come after the blanks: E9 before a blank is not valid
    // UTF-8, so the text is read as Windows-1252, while C3 A9 in the next row is valid and becomes
    // one letter.
    QTest::newRow("long run of blanks, then Windows-1252")
        << QByteArray(21, ' ') + "caf\xe9 ,\x80 \r\n"
        << QStringList{"caf\u00e9", "\u20ac"};
    QTest::newRow("long run of blanks, then UTF-8") << QByteArray(21, ' ') + "caf\xc3\xa9\r\n"
                                                    << QStringList{"caf\u00e9"};
}

void TestTextCodec::readFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);

    DosTextReader reader(bytes);
    QString field;
    for (const QString &expected : fields) {
        QCOMPARE(reader.readField(field), 0);
        QCOMPARE(field, expected);
    }
    QCOMPARE(reader.readField(field), 62);
}

// Each number, or a negative DOS error number expected at that place.
void TestTextCodec::readNumbers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<double>>("numbers");

    QTest::newRow("print form") << QByteArray(" 123  45  67 \r\n")
                                << QList<double>{123, 45, 67, -62};
    QTest::newRow("commas") << QByteArray("1,-2.5,3E2\r\n") << QList<double>{1, -2.5, 300, -62};
    QTest::newRow("across lines") << QByteArray(" 2 \r\n 12632256 \r\n")
                                  << QList<double>{2, 12632256, -62};
    // The word that fails with 13 is used up, so the next read goes on with 3.
    QTest::newRow("not a number") << QByteArray("12 abc 3") << QList<double>{12, -13, 3, -62};
    // Two commas enclose a field, which counts as 0; blanks without a comma, as in the last row,
    // are no field and give 62.
    QTest::newRow("empty field between commas is 0")
        << QByteArray("1,,2") << QList<double>{1, 0, 2, -62};
    QTest::newRow("D exponent, leading dot") << QByteArray("1D3 .5") << QList<double>{1000, 0.5};
    QTest::newRow("nothing but blanks") << QByteArray("  \r\n ") << QList<double>{-62};
}

void TestTextCodec::readNumbers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<double>, numbers);

    DosTextReader reader(bytes);
    for (double expected : numbers) {
        // No row expects -1, so a read that leaves the value alone cannot pass for the 0 of an
        // empty field.
        double value = -1;
        const int error = reader.readNumber(value);
        if (expected < 0 && (expected == -62 || expected == -13)) {
            QCOMPARE(error, int(-expected));
        } else {
            QCOMPARE(error, 0);
            QCOMPARE(value, expected);
        }
    }
}

void TestTextCodec::numbersThenLine()
{
    // Reads of different kinds share one position. The read of 67 must also use up the blank and
    // line end after it, or the field read would give an empty string instead of "Pentium, 90"; in
    // the same way the field takes its line end with it.
    DosTextReader reader(" 123  45  67 \r\n\"Pentium, 90\"\r\nlast");
    double value = 0;
    for (double expected : {123.0, 45.0, 67.0}) {
        QCOMPARE(reader.readNumber(value), 0);
        QCOMPARE(value, expected);
    }
    QString text;
    QCOMPARE(reader.readField(text), 0);
    QCOMPARE(text, QStringLiteral("Pentium, 90"));
    QCOMPARE(reader.readLine(text), 0);
    QCOMPARE(text, QStringLiteral("last"));
}

void TestTextCodec::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("plain") << QStringLiteral("plain");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("café €");
    QTest::newRow("UTF-8 byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("x");
    QTest::newRow("Latin-1 range") << QByteArray("caf\xE9") << QStringLiteral("café");
    QTest::newRow("Windows-1252 quotes and euro")
        << QByteArray("\x93quoted\x94 \x80") << QStringLiteral("“quoted” €");
    QTest::newRow("unassigned 1252 bytes stay")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // One bad byte decides for the whole text: C3 A9 alone would be é, but the E9 at the end has
    // no bytes following it, so the three bytes become three Windows-1252 characters.
    QTest::newRow("broken UTF-8 is 1252") << QByteArray("\xC3\xA9\xE9") << QStringLiteral("Ã©é");
}

void TestTextCodec::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    DosTextReader reader(bytes);
    QString line;
    QCOMPARE(reader.readLine(line), 0);
    QCOMPARE(line, text);
}

void TestTextCodec::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << QStringLiteral("TKW Benchmark 3.0\r\n")
                           << QByteArray("TKW Benchmark 3.0\r\n");
    QTest::newRow("Latin-1") << QStringLiteral("café") << QByteArray("caf\xE9");
    QTest::newRow("1252 extras") << QStringLiteral("€ “x” Ÿ") << QByteArray("\x80 \x93x\x94 \x9F");
    // One character that Windows-1252 lacks turns the whole text into UTF-8, so é is written as C3
    // A9 here and as E9 two rows above.
    QTest::newRow("outside 1252 is UTF-8")
        << QStringLiteral("é 漢") << QByteArray("\xC3\xA9 \xE6\xBC\xA2");
    QTest::newRow("C1 control outside 1252") << QStringLiteral("\u0080") << QByteArray("\xC2\x80");
}

void TestTextCodec::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(encodeDosText(text), bytes);
    DosTextReader reader(bytes);
    QString back;
    reader.readLine(back);
    QCOMPARE(back, QString(text).remove(QLatin1String("\r\n")));
}

void TestTextCodec::numericPrintForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // A blank takes the place of a minus sign and one more follows the digits, so numbers printed
    // in a row stay apart: 123 gives " 123 ", -5 gives "-5 ".
    QTest::newRow("whole") << 123.0 << " 123 ";
    QTest::newRow("negative") << -5.0 << "-5 ";
    QTest::newRow("zero") << 0.0 << " 0 ";
    QTest::newRow("negative zero") << -0.0 << " 0 ";
    QTest::newRow("fraction") << 1.5 << " 1.5 ";
    QTest::newRow("shortest form") << 0.1 << " 0.1 ";
    QTest::newRow("colour value") << 12632256.0 << " 12632256 ";
    QTest::newRow("negative fraction") << -0.25 << "-0.25 ";
    QTest::newRow("huge") << 1e20 << " 1E+20 ";
    QTest::newRow("tiny") << -2.5e-7 << "-2.5E-07 ";
}

void TestTextCodec::numericPrintForm()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The :: picks the function under test; without it the name would mean this slot.
    QCOMPARE(::numericPrintForm(value), text);
    DosTextReader reader(text.toLatin1());
    double back = 0;
    QCOMPARE(reader.readNumber(back), 0);
    QCOMPARE(back, value);
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_core.moc"
