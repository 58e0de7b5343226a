#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <time.h>

// The host's file calls that the DOS view makes, in their POSIX form: -1 (or nullptr) and
// errno on a failure; dir is a directory descriptor a relative path starts from, or
// AT_FDCWD (the *at calls). Tests put a faulty disk under the DOS view through it.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    virtual int open(int dir, const char *path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void *buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void *data, size_t size) = 0;
    virtual int close(int fd) = 0;
    virtual int unlink(int dir, const char *path) = 0;
    // mkdirat
    virtual int makeDirectory(int dir, const char *path, mode_t mode) = 0;
    virtual DIR *openDirectory(const char *path) = 0;
    // The directory path names, relative to dir, for listing (openat, fdopendir).
    virtual DIR *openDirectoryAt(int dir, const char *path) = 0;
    virtual int closeDirectory(DIR *d) = 0;
    // readdir: entry is the next entry of d, nullptr at the end of the folder; the errno
    // value of a failed read, or 0 (readdir itself tells the two apart only by errno).
    virtual int readDirectory(DIR *d, const dirent *&entry) = 0;
    // getcwd: the process's working directory, empty with errno set where it fails.
    virtual QByteArray currentDirectory() = 0;
    // fstatat: flags AT_SYMLINK_NOFOLLOW for lstat's answer.
    virtual int status(int dir, const char *path, struct stat *st, int flags) = 0;
    virtual int status(int fd, struct stat *st) = 0;
    virtual int volumeStatus(const char *path, struct statvfs *volume) = 0;
    virtual ssize_t readLink(int dir, const char *path, char *buffer, size_t size) = 0;
    virtual int link(int fromDir, const char *from, int toDir, const char *to, int flags) = 0;
    virtual int rename(int fromDir, const char *from, int toDir, const char *to) = 0;
    virtual int changeMode(int fd, mode_t mode) = 0;
    virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
    virtual int sync(int fd) = 0;
    // faccessat with the effective user's rights.
    virtual int access(int dir, const char *path, int mode) = 0;
    // flock
    virtual int lock(int fd, int operation) = 0;
    // The user the host checks rights for.
    virtual uid_t effectiveUser() = 0;
    // The clock the host stamps changes of files and directories with.
    virtual timespec fileClock() = 0;

    // Writes all of data, as often as write takes part of it; the errno value or 0.
    int writeAll(int fd, QByteArrayView data);
};

// The calls of the host itself.
class HostFileOperations : public FileOperations
{
public:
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
    QByteArray currentDirectory() override;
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
    timespec fileClock() override;
};

// What a listing that fails part way through reports, whatever errno the read gave: a
// folder read only in part is a drive that cannot be read, which DOS calls not ready
// (DosError::fromErrno gives 71).
constexpr int UnreadFolder = ENODEV;
