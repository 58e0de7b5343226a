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
    // Directories report their times as a minute older, so that every listing is read
    // after the clock has passed their last change and the counts do not hang on the tick.
    bool agedDirectories = false;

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
        if (result == 0 && agedDirectories && S_ISDIR(status->st_mode)) {
            status->st_mtim.tv_sec -= 60;
            status->st_ctim.tv_sec -= 60;
        }
        return result;
    }

private:
    FileOperations &m_host = FileOperations::host();
};
