#pragma once

#include "platform/dos/fileoperations.h"

#include <QMap>
#include <QString>

// The host's file calls, each counted by its name ("open", "read", "write", "close",
// "unlink", "openDirectory", "status").
class CountingFileOperations final : public HostFileOperations
{
public:
    QMap<QString, int> calls;
    // Directories report times of their own: a second per change the test counts here,
    // long before the file clock, so that the counts do not hang on the clock's tick.
    bool countedDirectoryTimes = false;
    int directoryChanges = 0;

    int open(int dir, const char *path, int flags, mode_t mode) override
    {
        ++calls[QStringLiteral("open")];
        return HostFileOperations::open(dir, path, flags, mode);
    }
    ssize_t read(int fd, void *buffer, size_t size) override
    {
        ++calls[QStringLiteral("read")];
        return HostFileOperations::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        ++calls[QStringLiteral("write")];
        return HostFileOperations::write(fd, data, size);
    }
    int close(int fd) override
    {
        ++calls[QStringLiteral("close")];
        return HostFileOperations::close(fd);
    }
    int unlink(int dir, const char *path) override
    {
        ++calls[QStringLiteral("unlink")];
        return HostFileOperations::unlink(dir, path);
    }
    DIR *openDirectory(const char *path) override
    {
        ++calls[QStringLiteral("openDirectory")];
        return HostFileOperations::openDirectory(path);
    }
    DIR *openDirectoryAt(int dir, const char *path) override
    {
        ++calls[QStringLiteral("openDirectory")];
        return HostFileOperations::openDirectoryAt(dir, path);
    }
    using HostFileOperations::status;
    int status(int dir, const char *path, struct stat *status, int flags) override
    {
        ++calls[QStringLiteral("status")];
        const int result = HostFileOperations::status(dir, path, status, flags);
        if (result == 0 && countedDirectoryTimes && S_ISDIR(status->st_mode)) {
            status->st_mtim = {1000 + directoryChanges, 1};
            status->st_ctim = status->st_mtim;
            status->st_size = 0;
        }
        return result;
    }
    timespec fileClock() override
    {
        return countedDirectoryTimes ? timespec{100000, 1} : HostFileOperations::fileClock();
    }
};
