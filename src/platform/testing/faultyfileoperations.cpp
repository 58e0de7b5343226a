#include "faultyfileoperations.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace {

// The errno value the DOS view reports as dosError.
int hostErrno(int dosError)
{
    switch (dosError) {
    case DosError::FileNotFound:
        return ENOENT;
    case DosError::PathNotFound:
        return ENOTDIR;
    case DosError::BadFileName:
        return EINVAL;
    case DosError::PermissionDenied:
        return EACCES;
    case DosError::PathFileAccess:
        return EROFS;
    case DosError::FileExists:
        return EEXIST;
    case DosError::DiskFull:
        return ENOSPC;
    case DosError::DiskNotReady:
        return ENODEV;
    default:
        return EIO;
    }
}

bool forWriting(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
}

} // namespace

int FaultyFileOperations::strike(int dosError)
{
    ++m_faults->hits;
    errno = hostErrno(dosError);
    return -1;
}

int FaultyFileOperations::open(int dir, const char *path, int flags, mode_t mode)
{
    if (m_faults && forWriting(flags) && m_faults->createError != DosError::None)
        return strike(m_faults->createError);
    if (m_faults && !forWriting(flags) && m_faults->removeBeforeRead &&
        m_host.unlink(dir, path) == 0)
        ++m_faults->hits;
    return m_host.open(dir, path, flags, mode);
}

ssize_t FaultyFileOperations::read(int fd, void *buffer, size_t size)
{
    if (m_faults && m_faults->readError != DosError::None)
        return strike(m_faults->readError);
    return m_host.read(fd, buffer, size);
}

ssize_t FaultyFileOperations::write(int fd, const void *data, size_t size)
{
    if (!m_faults || m_faults->spaceLeft < 0)
        return m_host.write(fd, data, size);
    if (size > 0 && m_faults->spaceLeft == 0)
        return strike(m_faults->spaceError);
    const ssize_t n = m_host.write(fd, data, std::min<size_t>(size, size_t(m_faults->spaceLeft)));
    if (n > 0)
        m_faults->spaceLeft -= n;
    return n;
}

int FaultyFileOperations::close(int fd)
{
    return m_host.close(fd);
}

int FaultyFileOperations::unlink(int dir, const char *path)
{
    if (m_faults && m_faults->deleteError != DosError::None)
        return strike(m_faults->deleteError);
    return m_host.unlink(dir, path);
}

DIR *FaultyFileOperations::openDirectory(const char *path)
{
    if (m_faults && m_faults->listError != DosError::None) {
        strike(m_faults->listError);
        return nullptr;
    }
    return m_host.openDirectory(path);
}

int FaultyFileOperations::statAt(int dir, const char *path, struct stat *status, int flags)
{
    return m_host.statAt(dir, path, status, flags);
}
