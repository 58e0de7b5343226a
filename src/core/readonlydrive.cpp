/*
 * Looks for a drive that refuses writing by asking each letter from C up for its write error; the
 * last match wins.
 */
#include "readonlydrive.h"

#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"

int driveListCount(const DosFileSystem &fs)
{
    const QList<Drive> &drives = fs.drives();
    // The letters before the first drive count too: C, D and E give 2 + 3 = 5.
    const int before = drives.isEmpty() ? 0 : drives.first().letter.unicode() - 'A';
    return int(drives.size()) + before;
}

QString findReadOnlyDrive(DosFileSystem &fs, int driveCount)
{
    QString found;
    for (int n = 3; n <= driveCount + 1; ++n) {
        // The error creating the marker file "\-c-d-r-m.300" would meet, without creating it.
        const QChar letter(64 + n);
        if (fs.driveWriteError(letter) == DosError::PathFileAccess)
            found = QString(letter) + QLatin1Char(':');
    }
    return found;
}

QString findReadOnlyDrive(DosFileSystem &fs)
{
    return findReadOnlyDrive(fs, driveListCount(fs));
}
