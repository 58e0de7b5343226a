/*
 * Reads comma-separated fields, lines and numbers from the bytes of a text file in the manner of
 * BASIC, and turns text and numbers back into that form. The reader keeps either the raw ASCII
 * bytes or a decoded string, and at() and text() hide which, so the parsing works on positions
 * alone. Each read moves the one shared position past its item and the delimiter after it, so
 * calls must follow the order of the file. Decoder and encoders share one Windows-1252 table.
 */
#include "dostextfile.h"

#include "platform/dos/doserror.h"

#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Windows-1252 for 0x80-0x9F; its five unassigned bytes stand for themselves.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// UTF-8 is tried on the whole text, and a single error sends all of it to Windows-1252: a lone
// byte 0xE9 is no UTF-8 and becomes "é". Stateless makes a sequence cut off at the end count as an
// error too.
QString decodeDosText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Gives -1 for a character without a byte. The table index is the offset from 0x80, so U+20AC at
// index 0 gives 0x80; U+0080 is not in the table and gives -1.
int cp1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] == u)
            return 0x80 + i;
    }
    return -1;
}

// Eight bytes at a time: the disk test's line of a thousand blanks is checked every cycle.
bool isAscii(QByteArrayView bytes)
{
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        // Copied because the bytes need not be aligned for a quint64. The mask then tests the top
        // bit of all eight at once.
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes.at(i)) >= 0x80)
            return false;
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

// Plain ASCII, as the disk test reads back in every cycle, is read from the bytes as they
// are: no decoding and no copy.
DosTextReader::DosTextReader(const QByteArray &bytes) : m_ascii(isAscii(bytes))
{
    if (m_ascii)
        m_bytes = bytes;
    else
        m_text = decodeDosText(bytes);
    m_size = m_ascii ? m_bytes.size() : m_text.size();
}

// Checks no range, so callers compare with m_size first. Bytes held in m_bytes are below 0x80, so
// the sign of char does not matter.
QChar DosTextReader::at(qsizetype i) const
{
    return m_ascii ? QChar(char16_t(m_bytes.at(i))) : m_text.at(i);
}

QString DosTextReader::text(qsizetype from, qsizetype length) const
{
    return m_ascii ? QString::fromLatin1(m_bytes.constData() + from, length)
                   : m_text.mid(from, length);
}

bool DosTextReader::atEnd() const
{
    return m_pos >= m_size;
}

// Eight spaces at a time while the text runs in spaces: a line of a thousand blanks is
// read back in every cycle of the disk test.
void DosTextReader::skipBlanks()
{
    static constexpr char16_t Spaces[8] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
    qsizetype pos = m_pos;
    if (m_ascii) {
        const char *bytes = m_bytes.constData();
        for (quint64 word; m_size - pos >= 8; pos += 8) {
            std::memcpy(&word, bytes + pos, sizeof word);
            if (word != 0x2020202020202020ULL)
                break;
        }
    } else {
        const QChar *text = m_text.constData();
        while (m_size - pos >= 8 && std::memcmp(text + pos, Spaces, sizeof Spaces) == 0)
            pos += 8;
    }
    // Takes the up to seven spaces left over and any tabs, which the fast loops stop at. Line ends
    // stay, so that readField can see an empty field at the end of a line.
    while (pos < m_size && isBlank(at(pos)))
        ++pos;
    m_pos = pos;
}

// Passes one delimiter at most, with CR LF counting as one. In "a,,b" the second comma is
// therefore left to end an empty field.
void DosTextReader::skipDelimiter()
{
    if (m_pos >= m_size)
        return;
    const QChar c = at(m_pos);
    if (c == QLatin1Char(',') || c == QLatin1Char('\n')) {
        ++m_pos;
    } else if (c == QLatin1Char('\r')) {
        ++m_pos;
        if (m_pos < m_size && at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
    }
}

// Commas stay in the line. An empty line succeeds with empty text; only a start at the end of the
// text gives InputPastEnd.
int DosTextReader::readLine(QString &line)
{
    line.clear();
    if (atEnd())
        return DosError::InputPastEnd;
    qsizetype end = m_pos;
    while (end < m_size && !isLineEnd(at(end)))
        ++end;
    line = text(m_pos, end - m_pos);
    m_pos = end;
    skipDelimiter();
    return DosError::None;
}

int DosTextReader::readField(QString &field)
{
    field.clear();
    if (atEnd())
        return DosError::InputPastEnd;
    skipBlanks();
    const auto endsField = [this](qsizetype i) {
        return i >= m_size || at(i) == QLatin1Char(',') || isLineEnd(at(i));
    };
    if (m_pos < m_size && at(m_pos) == QLatin1Char('"')) {
        qsizetype end = ++m_pos;
        // Inside quotes commas and blanks belong to the field. A line end closes a field whose
        // quote is missing, so the error does not run on into the next line.
        while (end < m_size && at(end) != QLatin1Char('"') && !isLineEnd(at(end)))
            ++end;
        field = text(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < m_size && at(m_pos) == QLatin1Char('"'))
            ++m_pos;
        // Whatever stands between the closing quote and the delimiter is dropped: "a,b" x,c gives
        // a,b and then c.
        while (!endsField(m_pos))
            ++m_pos;
    } else {
        qsizetype end = m_pos;
        while (!endsField(end))
            ++end;
        qsizetype last = end;
        // Trailing blanks go only from an unquoted field; skipBlanks has already taken the leading
        // ones.
        while (last > m_pos && isBlank(at(last - 1)))
            --last;
        field = text(m_pos, last - m_pos);
        m_pos = end;
    }
    skipDelimiter();
    return DosError::None;
}

// Unlike readField it passes line ends before the item, so blank lines ahead of a number do not
// matter. A blank also ends a number: "12 34" is read by two calls.
int DosTextReader::readNumber(double &value)
{
    value = 0;
    while (m_pos < m_size && (isBlank(at(m_pos)) || isLineEnd(at(m_pos))))
        ++m_pos;
    if (atEnd())
        return DosError::InputPastEnd;
    qsizetype end = m_pos;
    while (end < m_size && !isBlank(at(end)) && !isLineEnd(at(end)) && at(end) != QLatin1Char(','))
        ++end;
    QString token = text(m_pos, end - m_pos);
    // The position moves on before the token is checked, so after a TypeMismatch the next read
    // starts behind the bad token. An empty token, as before a comma, counts as 0.
    m_pos = end;
    skipBlanks();
    skipDelimiter();
    if (token.isEmpty())
        return DosError::None;
    // BASIC also writes a double-precision exponent with "D".
    token.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('e'));
    bool ok = false;
    const double number = QLocale::c().toDouble(token, &ok);
    if (!ok || !std::isfinite(number))
        return DosError::TypeMismatch;
    value = number;
    return DosError::None;
}

QByteArray encodeDosText(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = cp1252Byte(text.at(i).unicode());
        // One character without a byte turns the whole text into UTF-8, so that the two encodings
        // are never mixed in one result.
        if (b < 0)
            return text.toUtf8();
        bytes[i] = char(b);
    }
    return bytes;
}

// The byte that stands for a character Windows-1252 lacks: its compatibility form where
// that fits (a narrow or thin no-break space is a blank, a ligature its letters), the
// ASCII look-alike of a dash, minus or prime, else a question mark.
QByteArray nearestSingleByte(QChar c)
{
    switch (c.unicode()) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2043:
    case 0x2212:
    case 0xFE63:
    case 0xFF0D:
        return QByteArrayLiteral("-");
    case 0x2032:
    case 0x02B9:
    case 0x02BC:
        return QByteArrayLiteral("'");
    case 0x2033:
    case 0x02BA:
        return QByteArrayLiteral("\"");
    default:
        break;
    }
    QByteArray bytes;
    // The decomposition splits an accented letter into its base and its marks, and the marks are
    // dropped: "ő" becomes "o", and the ligature "ﬁ" becomes "fi". Any other part without a byte
    // makes the whole character a question mark, as does a mark standing alone, which leaves
    // nothing.
    for (QChar part : QString(c).normalized(QString::NormalizationForm_KD)) {
        const int b = cp1252Byte(part.unicode());
        if (b >= 0)
            bytes += char(b);
        else if (part.category() != QChar::Mark_NonSpacing)
            return QByteArrayLiteral("?");
    }
    return bytes.isEmpty() ? QByteArrayLiteral("?") : bytes;
}

// Stays with single bytes where encodeDosText would change to UTF-8. The result can be longer than
// the text, since a ligature gives several bytes.
QByteArray encodeSingleByteText(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int b = cp1252Byte(c.unicode());
        if (b >= 0) {
            bytes += char(b);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is one character, so it gives one question mark and its second half
            // is skipped.
            bytes += '?';
            ++i;
        } else {
            bytes += nearestSingleByte(c);
        }
    }
    return bytes;
}

// The sign has a place of its own, a blank unless the value is below zero, and a blank follows:
// 300 gives " 300 ", -0.5 gives "-0.5 " and 1e16 gives " 1E+16 ".
QString numericPrintForm(double value)
{
    const double magnitude = std::fabs(value);
    const bool ordinary = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    char digits[64];
    // Without a precision to_chars writes the fewest digits that read back as the same double. The
    // limits on the fixed form keep its length well within the buffer.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, magnitude,
                      ordinary ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(digits, result.ptr - digits).toUpper();
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + text + QLatin1Char(' ');
}
