/*
 * Turns the WINDOWS folder under programDir into a DOS path; callers add the backslash before a
 * file name.
 */
#include "windowsdirectory.h"

#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/platform.h"

QString windowsDirectory(const Platform &platform)
{
    return withoutTrailingBackslash(
        platform.fs.toDosPath(platform.programDir + QStringLiteral("/WINDOWS")));
}
