#pragma once

#include <QByteArrayView>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

// The host's file calls that the DOS view makes, in their POSIX form: -1 (or nullptr) and
// errno on a failure; dir is a directory descriptor a relative path starts from, or
// AT_FDCWD (openat, unlinkat). Tests put a faulty disk under the DOS view through it.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    virtual int open(int dir, const char *path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void *buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void *data, size_t size) = 0;
    virtual int close(int fd) = 0;
    virtual int unlink(int dir, const char *path) = 0;
    virtual DIR *openDirectory(const char *path) = 0;
    // fstatat: the status of path relative to dir (AT_EMPTY_PATH: of dir itself).
    virtual int statAt(int dir, const char *path, struct stat *status, int flags) = 0;
    // The clock the host stamps changes of files and directories with.
    virtual timespec fileClock() = 0;

    // Writes all of data, as often as write takes part of it; the errno value or 0.
    int writeAll(int fd, QByteArrayView data);

    // The calls of the host itself.
    static FileOperations &host();
};
