/*
 * Formats times and table fields as text that other programs can parse.
 */
#include "textforms.h"

#include <QDateTime>

#include <cstdlib>

QString isoTimeWithOffset(const QDateTime &time)
{
    // In minutes, with the sign written apart from the digits: -210 gives "-03:30". For -30 the
    // hours come to 0, which could not carry the minus sign.
    const int offset = time.offsetFromUtc() / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
               .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // Inner quotes are doubled before the outer pair goes on, so a"b becomes "a""b".
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
