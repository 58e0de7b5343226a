/*
 * Turns DOS error numbers into message texts and host errno values into DOS error numbers. Both
 * are plain switches without state, and their defaults give every other value an answer too.
 */
#include "doserror.h"

#include <cerrno>

namespace DosError {

QString text(int error)
{
    switch (error) {
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case FileNotFound:
        return QStringLiteral("File not found");
    case FileAlreadyOpen:
        return QStringLiteral("File already open");
    case DeviceIo:
        return QStringLiteral("Device I/O error");
    case FileExists:
        return QStringLiteral("File already exists");
    case DiskFull:
        return QStringLiteral("Disk full");
    case InputPastEnd:
        return QStringLiteral("Input past end of file");
    case BadFileName:
        return QStringLiteral("Bad file name");
    case DeviceUnavailable:
        return QStringLiteral("Device unavailable");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case DiskNotReady:
        return QStringLiteral("Disk not ready");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    default:
        // Also reached by None: text(0) gives "Error 0".
        return QStringLiteral("Error ") + QString::number(error);
    }
}

int fromErrno(int hostErrno)
{
    switch (hostErrno) {
    case 0:
        return None;
    // ENOENT does not tell whether the file or a directory above it is missing; a caller that
    // knows it was the directory must choose PathNotFound itself.
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return PathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return BadFileName;
    case EACCES:
    case EPERM:
        return PermissionDenied;
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EXDEV:
    case ENOTEMPTY:
        return PathFileAccess;
    case EEXIST:
        return FileExists;
    case ENOSPC:
    // A used-up quota or a file beyond the size limit counts as a full disk, since no more can be
    // written either way.
    case EDQUOT:
    case EFBIG:
        return DiskFull;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
        return DiskNotReady;
    default:
        // Errors without a case of their own end here, EIO among them.
        return DeviceIo;
    }
}

} // namespace DosError
