#pragma once

#include "platform/doserror.h"
#include "platform/fileoperations.h"

#include <QtGlobal>

// Disk faults that tests put under the DOS view (FaultyFileOperations::setFaults).
// Errors are DOS error numbers, 0 = no fault; the host call fails with the errno value
// that the DOS view turns into that number.
struct FileFaults
{
    // Bytes the disk still takes, over all writes; a write past them puts what fits on
    // disk and fails with spaceError. -1: no limit; 0: a full disk.
    qint64 spaceLeft = -1;
    int spaceError = DosError::DiskFull;
    // Opening a file for writing fails (75: a read-only volume).
    int createError = 0;
    // Reading a file fails after it was opened (57: a bad sector).
    int readError = 0;
    // Deleting a file fails (57: a bad sector).
    int deleteError = 0;
    // The file vanishes between the program's check and its opening for reading.
    bool removeBeforeRead = false;
    // Listing a directory fails.
    int listError = 0;
    // How many times a fault struck.
    int hits = 0;
};

// The host's file calls with the faults set, if any, struck in.
class FaultyFileOperations final : public FileOperations
{
public:
    // The faults every later call meets (nullptr: none); the caller keeps the object
    // alive while it is set.
    void setFaults(FileFaults *faults) { m_faults = faults; }

    int open(int dir, const char *path, int flags, mode_t mode) override;
    ssize_t read(int fd, void *buffer, size_t size) override;
    ssize_t write(int fd, const void *data, size_t size) override;
    int close(int fd) override;
    int unlink(int dir, const char *path) override;
    DIR *openDirectory(const char *path) override;
    int statAt(int dir, const char *path, struct stat *status, int flags) override;
    timespec fileClock() override { return m_host.fileClock(); }

private:
    // Counts the hit and sets errno for the DOS error; -1.
    int strike(int dosError);

    FileOperations &m_host = FileOperations::host();
    FileFaults *m_faults = nullptr;
};
