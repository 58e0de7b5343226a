/*
 * Keeps one backslash between a DOS directory and a name, whichever form it has.
 */
#include "dospath.h"

QString withoutTrailingBackslash(QString dir)
{
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}

QString dosJoin(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('\\')) ? dir + name : dir + QLatin1Char('\\') + name;
}
