#pragma once

#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cerrno>
#include <functional>

// Disk faults that tests put under the DOS view (FaultyFileOperations::setFaults).
// Errors are DOS error numbers, 0 = no fault; the host call fails with the errno value
// that the DOS view turns into that number.
struct FileFaults
{
    // Bytes the disk still takes, over all writes; a write past them puts what fits on
    // disk and fails with spaceError. -1: no limit; 0: a full disk.
    qint64 spaceLeft = -1;
    int spaceError = DosError::DiskFull;
    // Opening a file for writing or making a directory fails (75: a read-only volume).
    int createError = 0;
    // Reading a file fails after it was opened (57: a bad sector).
    int readError = 0;
    // Deleting a file fails (57: a bad sector).
    int deleteError = 0;
    // The file vanishes between the program's check and its opening for reading.
    bool removeBeforeRead = false;
    // Listing a directory fails; only the one of this host path where it is set.
    int listError = 0;
    QByteArray listErrorPath;
    // Reading a directory's entries fails with EIO (a network or FUSE drive failing in
    // the middle of a listing) once this many more entries were read; -1: never.
    qint64 entriesBeforeListFault = -1;
    // Renaming fails, and syncing a file (not a directory) to the disk fails.
    int renameError = 0;
    int syncError = 0;
    // errno values (not DOS numbers) fchmod and fchown fail with, as a file system that
    // stores no mode or owner gives: ENOSYS, EPERM, EOPNOTSUPP.
    int modeErrno = 0;
    int ownerErrno = 0;
    // The host makes no unnamed files (O_TMPFILE), so every file is named from the start.
    bool noUnnamed = false;
    // errno an access check for writing fails with (EACCES: a read-only folder, also for
    // root); 0: the host answers.
    int writeAccessErrno = 0;
    // The user the host checks rights for; -1: the real one.
    qint64 user = -1;
    // Called with the path and the answer of every status query that succeeded, to show
    // another owner or mode.
    std::function<void(const char *path, struct stat &st)> status;
    // A status query of this path, spelled as asked, fails with statusErrno.
    QByteArray failingStatusPath;
    int statusErrno = EIO;
    // Called once, at the first write, and then dropped: another save in the middle.
    std::function<void()> duringWrite;
    // The names of the calls that change the disk or its state, in order: "rename",
    // "sync file", "sync directory", "link", "unlink".
    QList<QByteArray> calls;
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
    int makeDirectory(int dir, const char *path, mode_t mode) override;
    DIR *openDirectory(const char *path) override;
    DIR *openDirectoryAt(int dir, const char *path) override;
    int closeDirectory(DIR *d) override;
    int readDirectory(DIR *d, const dirent *&entry) override;
    QByteArray currentDirectory() override { return m_host.currentDirectory(); }
    int status(int dir, const char *path, struct stat *st, int flags) override;
    int status(int fd, struct stat *st) override;
    int volumeStatus(const char *path, struct statvfs *volume) override;
    ssize_t readLink(int dir, const char *path, char *buffer, size_t size) override;
    int link(int fromDir, const char *from, int toDir, const char *to, int flags) override;
    int rename(int fromDir, const char *from, int toDir, const char *to) override;
    int changeMode(int fd, mode_t mode) override;
    int changeOwner(int fd, uid_t owner, gid_t group) override;
    int sync(int fd) override;
    int access(int dir, const char *path, int mode) override;
    int lock(int fd, int operation) override;
    uid_t effectiveUser() override;
    timespec fileClock() override { return m_host.fileClock(); }

private:
    // Counts the hit and sets errno for the DOS error; -1.
    int strike(int dosError);
    int strikeErrno(int hostErrno);
    void record(const char *call);

    HostFileOperations m_host;
    FileFaults *m_faults = nullptr;
};
