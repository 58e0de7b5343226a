#include "windowsdirectory.h"

#include "platform/dosfilesystem.h"
#include "platform/dospath.h"
#include "platform/platform.h"

QString windowsDirectory(const Platform &platform)
{
    return withoutTrailingBackslash(
        platform.fs.toDosPath(platform.programDir + QStringLiteral("/WINDOWS")));
}
