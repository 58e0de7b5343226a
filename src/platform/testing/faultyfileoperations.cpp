/*
 * Passes file calls on to the host's operations, failing or altering some of them as the settings
 * behind m_faults direct. With m_faults null every call goes straight through. An injected failure
 * counts a hit, sets errno and skips the requested operation, so the caller sees what a failing
 * system call would show. Unlinks, links, renames and syncs that get past their fault check are
 * also logged in order, which lets a test verify the sequence of a save.
 */
#include "faultyfileoperations.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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
        // A code without a case of its own becomes a general input/output error.
        return EIO;
    }
}

bool forWriting(int flags)
{
    // O_RDONLY is zero on Linux and cannot be tested as a bit, hence the mask. O_CREAT counts as
    // writing even on a read-only open, since it can make a file.
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
}

} // namespace

// Dereferences m_faults, so callers check it first. Those that return a pointer or an error number
// use only the side effects and drop the -1.
int FaultyFileOperations::strike(int dosError)
{
    ++m_faults->hits;
    errno = hostErrno(dosError);
    return -1;
}

int FaultyFileOperations::strikeErrno(int hostErrno)
{
    ++m_faults->hits;
    errno = hostErrno;
    return -1;
}

void FaultyFileOperations::record(const char *call)
{
    // Logged before the host call runs, so a call that the host itself then fails is in the list
    // too.
    if (m_faults)
        m_faults->calls.append(call);
}

int FaultyFileOperations::open(int dir, const char *path, int flags, mode_t mode)
{
    // O_TMPFILE includes the O_DIRECTORY bit on Linux, so all its bits are compared; a simple
    // non-zero test would also catch plain directory opens. This check comes before createError
    // and wins when both are set.
    if (m_faults && m_faults->noUnnamed && (flags & O_TMPFILE) == O_TMPFILE)
        return strikeErrno(EOPNOTSUPP);
    if (m_faults && forWriting(flags) && m_faults->createError != DosError::None)
        return strike(m_faults->createError);
    // Takes the file away just before a read open, as if another process had deleted it, and
    // leaves the host's open to fail by itself. The unlink goes to m_host directly, so it is
    // neither logged nor stopped by deleteError, and it counts as a hit only if it removed
    // something.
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
    // The hook is taken out before it runs, so it fires once and a write made inside it cannot
    // start it again.
    if (m_faults && m_faults->duringWrite)
        std::exchange(m_faults->duringWrite, nullptr)();
    // A negative spaceLeft means no limit.
    if (!m_faults || m_faults->spaceLeft < 0)
        return m_host.write(fd, data, size);
    if (size > 0 && m_faults->spaceLeft == 0)
        return strike(m_faults->spaceError);
    // With 10 bytes left, a write of 16 stores 10 and returns 10, as a filling disk does; the next
    // write fails with spaceError. Only bytes the host really wrote are deducted.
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
    record("unlink");
    return m_host.unlink(dir, path);
}

int FaultyFileOperations::makeDirectory(int dir, const char *path, mode_t mode)
{
    if (m_faults && m_faults->createError != DosError::None)
        return strike(m_faults->createError);
    return m_host.makeDirectory(dir, path, mode);
}

DIR *FaultyFileOperations::openDirectory(const char *path)
{
    // An empty listErrorPath fails every directory opened by path; otherwise only an exact match
    // fails.
    if (m_faults && m_faults->listError != DosError::None &&
        (m_faults->listErrorPath.isEmpty() || m_faults->listErrorPath == path)) {
        strike(m_faults->listError);
        return nullptr;
    }
    return m_host.openDirectory(path);
}

DIR *FaultyFileOperations::openDirectoryAt(int dir, const char *path)
{
    // This path goes together with dir, so it is not compared with listErrorPath; a fault limited
    // to one path does not apply here.
    if (m_faults && m_faults->listError != DosError::None && m_faults->listErrorPath.isEmpty()) {
        strike(m_faults->listError);
        return nullptr;
    }
    return m_host.openDirectoryAt(dir, path);
}

int FaultyFileOperations::closeDirectory(DIR *d)
{
    return m_host.closeDirectory(d);
}

int FaultyFileOperations::readDirectory(DIR *d, const dirent *&entry)
{
    entry = nullptr;
    // A count of 2 lets two entries through and fails the third read. The count then stays at 0,
    // so later reads fail as well, while a negative count never triggers.
    if (m_faults && m_faults->entriesBeforeListFault == 0) {
        strikeErrno(EIO);
        // The error number itself is the result here, not -1 as in the other calls.
        return EIO;
    }
    const int error = m_host.readDirectory(d, entry);
    // The end of a directory yields no entry and so does not use up the count.
    if (entry && m_faults && m_faults->entriesBeforeListFault > 0)
        --m_faults->entriesBeforeListFault;
    return error;
}

int FaultyFileOperations::status(int dir, const char *path, struct stat *st, int flags)
{
    if (m_faults && !m_faults->failingStatusPath.isEmpty() && m_faults->failingStatusPath == path)
        return strikeErrno(m_faults->statusErrno);
    const int result = m_host.status(dir, path, st, flags);
    // The hook runs only after a successful status, when the structure is filled in.
    if (result == 0 && m_faults && m_faults->status)
        m_faults->status(path, *st);
    return result;
}

int FaultyFileOperations::status(int fd, struct stat *st)
{
    return m_host.status(fd, st);
}

int FaultyFileOperations::volumeStatus(const char *path, struct statvfs *volume)
{
    return m_host.volumeStatus(path, volume);
}

ssize_t FaultyFileOperations::readLink(int dir, const char *path, char *buffer, size_t size)
{
    return m_host.readLink(dir, path, buffer, size);
}

int FaultyFileOperations::link(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    record("link");
    return m_host.link(fromDir, from, toDir, to, flags);
}

int FaultyFileOperations::rename(int fromDir, const char *from, int toDir, const char *to)
{
    if (m_faults && m_faults->renameError != DosError::None)
        return strike(m_faults->renameError);
    record("rename");
    return m_host.rename(fromDir, from, toDir, to);
}

int FaultyFileOperations::changeMode(int fd, mode_t mode)
{
    if (m_faults && m_faults->modeErrno != 0)
        return strikeErrno(m_faults->modeErrno);
    return m_host.changeMode(fd, mode);
}

int FaultyFileOperations::changeOwner(int fd, uid_t owner, gid_t group)
{
    if (m_faults && m_faults->ownerErrno != 0)
        return strikeErrno(m_faults->ownerErrno);
    return m_host.changeOwner(fd, owner, group);
}

int FaultyFileOperations::sync(int fd)
{
    struct stat st;
    // syncError strikes files only, so the descriptor's type is asked of the host first; a
    // descriptor whose status fails is treated as a file.
    const bool directory = m_host.status(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (!directory && m_faults && m_faults->syncError != DosError::None)
        return strike(m_faults->syncError);
    record(directory ? "sync directory" : "sync file");
    return m_host.sync(fd);
}

int FaultyFileOperations::access(int dir, const char *path, int mode)
{
    // Only checks that ask for write access fail; read and existence checks still reach the host.
    if (m_faults && m_faults->writeAccessErrno != 0 && (mode & W_OK)) {
        ++m_faults->hits;
        errno = m_faults->writeAccessErrno;
        return -1;
    }
    return m_host.access(dir, path, mode);
}

int FaultyFileOperations::lock(int fd, int operation)
{
    return m_host.lock(fd, operation);
}

uid_t FaultyFileOperations::effectiveUser()
{
    // A user of 0 or above replaces the real one, so a test can pose as root with 0; a negative
    // value keeps the host's.
    return m_faults && m_faults->user >= 0 ? uid_t(m_faults->user) : m_host.effectiveUser();
}
