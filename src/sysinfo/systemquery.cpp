/*
 * Answers questions about the machine: version numbers as regional text, the colour count of a
 * screen and single entries of System.ini. Both version functions unpack the same 32-bit number,
 * Windows from its low word and DOS from its high word. An entry is looked up in the file first,
 * and only the boot.description section falls back on the machine.
 */
#include "systemquery.h"

#include "core/dostextfile.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"
#include "platform/system/systemsource.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {
// Far more than any System.ini holds; a larger file is no System.ini.
constexpr qint64 MaxSystemIniBytes = 1024 * 1024;

// QString::number writes a dot in every locale, so that dot is the one character to replace.
QString twoDecimals(double number, const QLocale &locale)
{
    return QString::number(number, 'f', 2).replace(QLatin1Char('.'), locale.decimalPoint());
}

// The first section of that name holds the key, or it is missing.
std::optional<QString> profileEntry(const QByteArray &bytes, const QString &section,
                                    const QString &key)
{
    DosTextReader reader(bytes);
    bool inSection = false;
    QString line;
    while (!reader.atEnd()) {
        reader.readLine(line);
        const QString entry = line.trimmed();
        if (entry.startsWith(QLatin1Char('['))) {
            // The next header ends the search, so a later section of the same name is not read.
            if (inSection)
                return std::nullopt;
            const qsizetype close = entry.indexOf(QLatin1Char(']'));
            inSection =
                close > 0 &&
                entry.mid(1, close - 1).trimmed().compare(section.trimmed(), Qt::CaseInsensitive) ==
                    0;
            continue;
        }
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 ||
            entry.left(equals).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString value = entry.mid(equals + 1).trimmed();
        // One matching pair of quotes comes off. The size check keeps a lone quote from being
        // taken as both ends.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

QString windowsVersion(const Platform &platform)
{
    // The major number is in the low byte here: 0x0A03 gives 3 + 10 / 100, shown as 3.10.
    const quint32 windows = platform.system.version() & 0xFFFF;
    return twoDecimals(windows % 256 + double(windows / 256) / 100, platform.system.locale());
}

QString dosVersion(const Platform &platform)
{
    // The bytes are the other way round from the Windows word: 0x0616 gives 6 + 22 / 100, shown as
    // 6.22.
    const quint32 dos = platform.system.version() / 65536;
    return twoDecimals(dos / 256 + double(dos % 256) / 100, platform.system.locale());
}

qint32 colourCount(const Platform &platform, const QWidget *window)
{
    const double planes = platform.system.deviceCaps(window, DeviceCapsPlanes);
    const double bits = platform.system.deviceCaps(window, DeviceCapsBitsPixel);
    // A deep screen would overflow the 32-bit count; it shows the largest one instead.
    const double count = std::round(planes * std::pow(2.0, bits));
    return count >= double(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                               : qint32(count);
}

QString systemIniValue(const Platform &platform, const QString &section, const QString &key)
{
    // GetPrivateProfileString into a 255-character buffer keeps room for the NUL.
    constexpr qsizetype BufferSize = 255;

    std::optional<QString> value;
    const QString dir = windowsDirectory(platform);
    QByteArray bytes;
    if (!dir.isEmpty() && platform.fs.readFile(dir + QStringLiteral("\\System.ini"), bytes,
                                               MaxSystemIniBytes) == DosError::None)
        value = profileEntry(bytes, section, key);
    // A key that is present but empty does hold a value, so it skips this fallback and ends up as
    // "unknown".
    if (!value &&
        section.trimmed().compare(QLatin1String("boot.description"), Qt::CaseInsensitive) == 0)
        value = platform.system.bootDescription(key.trimmed());
    const QString text = value.value_or(QString()).left(BufferSize - 1);
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}
