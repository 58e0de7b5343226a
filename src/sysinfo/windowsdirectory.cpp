#include "windowsdirectory.h"

#include "platform/dosfilesystem.h"
#include "platform/platform.h"

QString windowsDirectory(const Platform &platform)
{
    QString dir = platform.fs.toDosPath(platform.programDir + QStringLiteral("/WINDOWS"));
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}
