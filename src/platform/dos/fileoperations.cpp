/*
 * Hands each file call straight to the POSIX call it stands for and leaves errno as the system set
 * it. The leading :: picks the system's function where a member has the same name. writeAll and
 * readDirectory return the errno value itself. writeAll belongs to the base class and goes through
 * the virtual write, so it works over whatever implementation is in place.
 */
#include "fileoperations.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int FileOperations::writeAll(int fd, QByteArrayView data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // The member write, not ::write, so a derived class can shorten or fail it. Of 10 bytes
        // with 4 taken, the next round offers the 6 from p + 4; empty data makes no call.
        const ssize_t n = write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

int HostFileOperations::open(int dir, const char *path, int flags, mode_t mode)
{
    return ::openat(dir, path, flags, mode);
}

ssize_t HostFileOperations::read(int fd, void *buffer, size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t HostFileOperations::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int HostFileOperations::close(int fd)
{
    return ::close(fd);
}

int HostFileOperations::unlink(int dir, const char *path)
{
    // Flags 0 removes names of files and links; a directory fails.
    return ::unlinkat(dir, path, 0);
}

int HostFileOperations::makeDirectory(int dir, const char *path, mode_t mode)
{
    return ::mkdirat(dir, path, mode);
}

DIR *HostFileOperations::openDirectory(const char *path)
{
    return ::opendir(path);
}

DIR *HostFileOperations::openDirectoryAt(int dir, const char *path)
{
    // O_DIRECTORY refuses anything but a directory at the open.
    const int fd = ::openat(dir, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR *d = ::fdopendir(fd);
    // The stream owns fd only once fdopendir succeeds, and closeDirectory then closes both. On
    // failure fd is still ours, and closing it may overwrite the errno the caller needs.
    if (!d) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return d;
}

int HostFileOperations::closeDirectory(DIR *d)
{
    return ::closedir(d);
}

int HostFileOperations::readDirectory(DIR *d, const dirent *&entry)
{
    // readdir leaves errno alone at the end of the folder, so an old value would pass for a failed
    // read.
    errno = 0;
    entry = ::readdir(d);
    return entry ? 0 : errno;
}

QByteArray HostFileOperations::currentDirectory()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

int HostFileOperations::status(int dir, const char *path, struct stat *st, int flags)
{
    return ::fstatat(dir, path, st, flags);
}

int HostFileOperations::status(int fd, struct stat *st)
{
    return ::fstat(fd, st);
}

int HostFileOperations::volumeStatus(const char *path, struct statvfs *volume)
{
    return ::statvfs(path, volume);
}

ssize_t HostFileOperations::readLink(int dir, const char *path, char *buffer, size_t size)
{
    // The result is the length: readlinkat writes no terminating NUL and cuts a longer target to
    // size.
    return ::readlinkat(dir, path, buffer, size);
}

int HostFileOperations::link(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    return ::linkat(fromDir, from, toDir, to, flags);
}

int HostFileOperations::rename(int fromDir, const char *from, int toDir, const char *to)
{
    return ::renameat(fromDir, from, toDir, to);
}

int HostFileOperations::changeMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int HostFileOperations::changeOwner(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int HostFileOperations::sync(int fd)
{
    return ::fsync(fd);
}

int HostFileOperations::access(int dir, const char *path, int mode)
{
    return ::faccessat(dir, path, mode, AT_EACCESS);
}

int HostFileOperations::lock(int fd, int operation)
{
    return ::flock(fd, operation);
}

uid_t HostFileOperations::effectiveUser()
{
    return ::geteuid();
}

timespec HostFileOperations::fileClock()
{
    // The coarse clock moves in kernel ticks. A finer one could already read later than the stamp
    // of a change made after it.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}
