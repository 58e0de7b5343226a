/*
 * Passes file operations straight to the POSIX calls of the host, and builds writeAll on the
 * virtual write, so that another implementation's write is used there too.
 */
#include "fileoperations.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostFileOperations final : public FileOperations
{
public:
    int open(int dir, const char *path, int flags, mode_t mode) override
    {
        return ::openat(dir, path, flags, mode);
    }
    ssize_t read(int fd, void *buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        return ::write(fd, data, size);
    }
    int close(int fd) override { return ::close(fd); }
    // With flags 0, unlinkat removes files but not directories.
    int unlink(int dir, const char *path) override { return ::unlinkat(dir, path, 0); }
    DIR *openDirectory(const char *path) override { return ::opendir(path); }
    int statAt(int dir, const char *path, struct stat *status, int flags) override
    {
        return ::fstatat(dir, path, status, flags);
    }
    timespec fileClock() override
    {
        // Zeroed, so that a failed clock call yields time 0 instead of garbage.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now;
    }
};

} // namespace

int FileOperations::writeAll(int fd, QByteArrayView data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, size_t(left));
        if (n < 0) {
            // Interrupted before any byte was taken, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // If write takes 4 of 10 bytes, the next round offers the remaining 6.
        p += n;
        left -= n;
    }
    return 0;
}

FileOperations &FileOperations::host()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static HostFileOperations files;
    return files;
}
