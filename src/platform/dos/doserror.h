#pragma once

#include <QString>

// DOS error numbers: what every file operation of the platform layer reports (0 = none).
namespace DosError {
enum : int {
    None = 0,
    OutOfMemory = 7, // also: a file larger than its reader takes
    TypeMismatch = 13,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIo = 57,
    FileExists = 58,
    DiskFull = 61,
    InputPastEnd = 62,
    BadFileName = 64,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccess = 75, // also: write on a read-only volume
    PathNotFound = 76,
};

// The platform's text for an error number, as shown under "Disk Error".
QString text(int error);
// The one table from host errno values to DOS error numbers.
int fromErrno(int hostErrno);
} // namespace DosError
