#pragma once

#include <QByteArray>
#include <QString>

// Reads a text file's decoded content the way DOS programs read text:
// whole lines and free-format fields.
class DosTextReader
{
public:
    // Valid UTF-8 is read as UTF-8, anything else as Windows-1252.
    explicit DosTextReader(const QByteArray &bytes);

    bool atEnd() const;
    // Everything up to a carriage return (a line feed right after it is skipped);
    // a lone line feed also ends a line. 62 past the end.
    int readLine(QString &line);
    // A free-format field: leading blanks skipped, ends at a comma or the line end
    // (the delimiter is consumed), a field in double quotes loses its quotes. 62 past the end.
    int readField(QString &field);
    // A free-format number: leading blanks and line ends skipped, ends at a blank, a
    // comma or the line end; blanks after it and then one comma or line end are
    // consumed, so a following readField starts on the next field. An empty field
    // between commas is 0. 13 for text that is not a number, 62 past the end.
    int readNumber(double &value);

private:
    void skipBlanks();
    // A comma or a line end (CR, CR LF or LF) at the read position.
    void skipDelimiter();

    QChar at(qsizetype i) const;
    QString text(qsizetype from, qsizetype length) const;

    bool m_ascii;
    QByteArray m_bytes; // the text while it is plain ASCII
    QString m_text;     // else the text decoded
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
};

// Windows-1252 when every character fits, else UTF-8.
QByteArray encodeDosText(const QString &text);

// Windows-1252 whatever the text holds: a character it lacks is written as its nearest
// single-byte form (a narrow no-break space as a blank, a minus sign as a hyphen), "?"
// where there is none. Benchmark files are single-byte text under every locale.
QByteArray encodeSingleByteText(const QString &text);

// The numeric print form: a blank or minus sign, the shortest decimal form, a blank.
QString numericPrintForm(double value);
