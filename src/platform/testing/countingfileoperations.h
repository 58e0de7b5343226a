#pragma once

#include "platform/fileoperations.h"

#include <QMap>
#include <QString>

// The host's file calls, each counted by its name ("open", "read", "write", "close",
// "unlink", "openDirectory", "statAt").
class CountingFileOperations final : public FileOperations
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
        return m_host.open(dir, path, flags, mode);
    }
    ssize_t read(int fd, void *buffer, size_t size) override
    {
        ++calls[QStringLiteral("read")];
        return m_host.read(fd, buffer, size);
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        ++calls[QStringLiteral("write")];
        return m_host.write(fd, data, size);
    }
    int close(int fd) override
    {
        ++calls[QStringLiteral("close")];
        return m_host.close(fd);
    }
    int unlink(int dir, const char *path) override
    {
        ++calls[QStringLiteral("unlink")];
        return m_host.unlink(dir, path);
    }
    DIR *openDirectory(const char *path) override
    {
        ++calls[QStringLiteral("openDirectory")];
        return m_host.openDirectory(path);
    }
    int statAt(int dir, const char *path, struct stat *status, int flags) override
    {
        ++calls[QStringLiteral("statAt")];
        const int result = m_host.statAt(dir, path, status, flags);
        if (result == 0 && countedDirectoryTimes && S_ISDIR(status->st_mode)) {
            status->st_mtim = {1000 + directoryChanges, 1};
            status->st_ctim = status->st_mtim;
            status->st_size = 0;
        }
        return result;
    }
    timespec fileClock() override
    {
        return countedDirectoryTimes ? timespec{100000, 1} : m_host.fileClock();
    }

private:
    FileOperations &m_host = FileOperations::host();
};
