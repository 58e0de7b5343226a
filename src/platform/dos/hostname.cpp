/*
 * Decodes file names from bytes to text and back, with a code unit of its own for each byte that
 * is not UTF-8. sequenceAt decides what counts as valid on the way in. The other conversions find
 * those units with isEscaped and treat the text between them as whole runs.
 */
#include "hostname.h"

#include "fileoperations.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isEscaped(char16_t unit)
{
    // A byte below 0x80 is valid by itself, so escapes run from U+DC80 to U+DCFF.
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when it is not one.
qsizetype sequenceAt(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards only codes past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // Each further byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // E0 80 AF would decode to "/" in three bytes and come back as one. ED B2 80 would decode to
    // U+DC80, the escape of byte 0x80.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

} // namespace

QString hostNameFromBytes(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceAt(bytes, at);
        if (length == 0) {
            // Only one byte is passed over, as a valid sequence may start at the next: E9 41
            // becomes U+DCE9 and "A".
            name += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes.at(at))));
            ++at;
        } else {
            name += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        }
    }
    return name;
}

QByteArray hostNameToBytes(QStringView name)
{
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscaped(name.at(i).unicode()))
            continue;
        // Escapes stay out of toUtf8, which would replace a lone surrogate instead of giving its
        // byte.
        bytes += name.sliced(from, i - from).toUtf8();
        bytes += char(name.at(i).unicode() - EscapeBase);
        from = i + 1;
    }
    return bytes + name.sliced(from).toUtf8();
}

QString shownHostName(QStringView name)
{
    QString shown;
    for (QChar c : name) {
        // Byte 0xE9 goes from "\xe9" through "\XE9" to "\xE9": toUpper raises the x too, so it is
        // put back.
        if (isEscaped(c.unicode()))
            shown += QStringLiteral("\\x%1")
                         .arg(int(c.unicode() - EscapeBase), 2, 16, QLatin1Char('0'))
                         .toUpper()
                         .replace(QLatin1String("\\X"), QLatin1String("\\x"));
        else
            shown += c;
    }
    return shown;
}

QString upperHostName(QStringView name)
{
    QString upper;
    qsizetype from = 0;
    // The extra round at name.size() adds the last run. Runs are raised whole, as a letter may
    // become several ("ß" gives "SS").
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isEscaped(name.at(i).unicode()))
            continue;
        upper += name.sliced(from, i - from).toString().toUpper();
        if (i < name.size())
            upper += name.at(i);
        from = i + 1;
    }
    return upper;
}

QString absoluteHostName(const QString &name, FileOperations &files)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    const QByteArray current = files.currentDirectory();
    // Without a working directory the name stays relative.
    if (current.isEmpty())
        return name;
    // Decoded the same way as name, so hostNameToBytes can turn the joined path back.
    QString dir = hostNameFromBytes(current);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + name;
}
