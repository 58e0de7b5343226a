/*
 * Reads, creates, deletes and locks host files for DosFileSystem, making its host calls through
 * m_files and m_index and returning DosError codes. Reading and deleting try the literal host path
 * first and search for another spelling only when the host reports it missing, while createFile
 * asks m_index for the spelling beforehand. createFile also remembers in m_made the file it made
 * and the directory it lies in, which lets readBack and deleteFile reach the same path relative to
 * that directory.
 */
#include "dosfilesystem.h"

#include "directoryindex.h"
#include "doserror.h"
#include "fileoperations.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

bool isMissing(int hostErrno)
{
    // The host gives ENOTDIR when a part before the last is no directory; for the callers that is
    // as missing as ENOENT.
    return hostErrno == ENOENT || hostErrno == ENOTDIR;
}

// A file that cannot be made because its directory has gone meanwhile.
int createError(int hostErrno)
{
    return hostErrno == ENOENT ? DosError::PathNotFound : DosError::fromErrno(hostErrno);
}

// A short read of a regular file is its end, which spares a size query per file.
// More than maxSize bytes (a file that grew since its size was taken) gives 7, or with
// startOnly the first maxSize bytes.
int readAll(FileOperations &files, int fd, QByteArray &data, qint64 maxSize, bool startOnly = false)
{
    // Straight into the result, a chunk at a time, without a copy.
    constexpr qsizetype Chunk = 16384;
    qsizetype size = 0;
    for (;;) {
        // Room for a whole chunk each time, so that n below Chunk can only mean the end. A file of
        // 20000 bytes takes two reads, 16384 and 3616; one of exactly 16384 needs a second read
        // that gives 0.
        data.resize(size + Chunk);
        const ssize_t n = files.read(fd, data.data() + size, size_t(Chunk));
        if (n < 0 && errno == EINTR)
            continue;
        // Comes before the size test below, because with startOnly reaching maxSize is success and
        // what the last chunk holds beyond it is cut off.
        if (startOnly && n >= 0 && size + n >= maxSize) {
            data.truncate(qsizetype(maxSize));
            return DosError::None;
        }
        // A file of exactly maxSize bytes still passes. errno is turned into a code before data is
        // cleared.
        if (n < 0 || size + n > maxSize) {
            const int error = n < 0 ? DosError::fromErrno(errno) : DosError::OutOfMemory;
            data.clear();
            return error;
        }
        size += n;
        if (n < Chunk) {
            data.truncate(size);
            return DosError::None;
        }
    }
}

// Only a regular file is read; O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
int readRegular(FileOperations &files, int fd, QByteArray &data, qint64 maxSize, bool startOnly)
{
    // Asked of the open descriptor, not of the name, so that the type tested belongs to the very
    // file that is read.
    struct stat st;
    if (files.status(fd, &st) != 0)
        return DosError::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return DosError::PathFileAccess;
    // Refuses a large file before reading any of it; readAll applies the limit again to what it
    // really gets.
    if (st.st_size > maxSize && !startOnly)
        return DosError::OutOfMemory;
    return readAll(files, fd, data, maxSize, startOnly);
}

// The type is known only after the open, so the flags must suit a device too: O_NOCTTY keeps a
// terminal from becoming the controlling one.
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Creates the file new (never through a link: an existing name fails with EEXIST) and
// writes data; created tells whether it was made. path is relative to dir (openat).
int createAndWrite(FileOperations &files, int dir, const char *path, QByteArrayView data,
                   bool &created)
{
    const int fd =
        files.open(dir, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Follows the open alone: when the write fails later, created stays true and the file stays
    // there, for the caller to deal with.
    created = fd >= 0;
    if (fd < 0) {
        struct stat st;
        // A directory of that name is the access error DOS gives; any other entry is 58.
        if (errno == EEXIST && files.status(dir, path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            return DosError::PathFileAccess;
        return createError(errno);
    }
    int writeError = files.writeAll(fd, data);
    // Some write errors show only at the close. An earlier error is kept, as it came first.
    if (files.close(fd) != 0 && writeError == 0)
        writeError = errno;
    return DosError::fromErrno(writeError);
}

// The directory part and the name of a host path.
QByteArrayView directoryOf(QByteArrayView host)
{
    // host must hold a "/". For "/A.TXT" the result is empty, which lockDirectory takes as the
    // root.
    return host.first(host.lastIndexOf('/'));
}

} // namespace

int DosFileSystem::accessibleHostPath(const QString &path, bool writing, QByteArray &host,
                                      qsizetype &nameAt) const
{
    // The drive's flags are tested before a file is opened. The callers take nameAt as the index
    // in host where the last name starts, and a negative one as no name.
    int drive = -1;
    const int error = literalHostPath(path, drive, host, nameAt);
    return error == DosError::None ? checkAccess(drive, writing) : error;
}

int DosFileSystem::readFile(const QString &path, QByteArray &data, qint64 maxSize,
                            bool startOnly) const
{
    return readHostFile(path, data, maxSize, false, startOnly);
}

int DosFileSystem::readHostPath(const QByteArray &hostPath, QByteArray &data, qint64 maxSize,
                                bool startOnly) const
{
    // Takes the host path as it is: no drive flags are tested and no other spelling is tried.
    data.clear();
    const int fd = m_files->open(AT_FDCWD, hostPath.constData(), ReadFlags, 0);
    if (fd < 0)
        return DosError::fromErrno(errno);
    const int error = readRegular(*m_files, fd, data, maxSize, startOnly);
    m_files->close(fd);
    if (error != DosError::None)
        data.clear();
    return error;
}

bool DosFileSystem::hostEntryExists(const QByteArray &hostPath) const
{
    struct stat st;
    // A link is an entry itself, even when it leads nowhere.
    return m_files->status(AT_FDCWD, hostPath.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int DosFileSystem::readBack(const QString &path, QByteArray &data, qint64 maxSize) const
{
    return readHostFile(path, data, maxSize, true);
}

int DosFileSystem::madeFileAt(const QString &path, const QByteArray &host, qsizetype nameAt,
                              const char *&name) const
{
    // name points into host, which must outlive it unchanged. It is the full path with AT_FDCWD,
    // or only the last name when a directory descriptor is returned, so the two results must be
    // used together.
    name = host.isEmpty() ? "/" : host.constData();
    if (nameAt <= 0 || path != m_made)
        return AT_FDCWD;
    const int dir = m_index->directory({m_madeIn, m_madeForgotten});
    if (dir != AT_FDCWD)
        name = host.constData() + nameAt;
    return dir;
}

int DosFileSystem::readHostFile(const QString &path, QByteArray &data, qint64 maxSize,
                                bool madeHere, bool startOnly) const
{
    data.clear();
    // createFile never makes a link, so a link under the name is not the file that was made and
    // must not be followed.
    const int flags = madeHere ? ReadFlags | O_NOFOLLOW : ReadFlags;
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, false, host, nameAt);
    if (error != DosError::None)
        return error;
    const char *name = nullptr;
    const int dir = madeHere ? madeFileAt(path, host, nameAt, name) : AT_FDCWD;
    if (!madeHere)
        name = host.isEmpty() ? "/" : host.constData();
    int fd = m_files->open(dir, name, flags, 0);
    // The path as typed is tried first because this search may have to list directories.
    if (fd < 0 && isMissing(errno)) {
        QString hostPath;
        error = resolveExisting(path, hostPath);
        if (error != DosError::None)
            return error;
        fd = m_files->open(AT_FDCWD, QFile::encodeName(hostPath).constData(), flags, 0);
    }
    if (fd < 0)
        return DosError::fromErrno(errno);
    // A file read back skips the type and size query; readAll still holds it to maxSize.
    error = madeHere ? readAll(*m_files, fd, data, maxSize)
                     : readRegular(*m_files, fd, data, maxSize, startOnly);
    m_files->close(fd);
    if (error != DosError::None)
        data.clear();
    return error;
}

int DosFileSystem::createFile(const QString &path, const QByteArray &data, bool *made)
{
    if (made)
        *made = false;
    // Forgotten before the first return, so that a failed call does not leave the file of an
    // earlier one remembered.
    m_made.clear();
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, true, host, nameAt);
    if (error != DosError::None)
        return error;
    // No file name to create, only a directory.
    if (nameAt < 0)
        return DosError::PathFileAccess;

    // nameAt - 1 is the separator: "/d/A.TXT" has nameAt 3, which gives "/d" and "A.TXT".
    const QByteArrayView dir = QByteArrayView(host).first(nameAt - 1);
    const QByteArrayView name = QByteArrayView(host).sliced(nameAt);
    QByteArray found;
    DirectoryIndex::Descriptor at;
    const int hostError = m_index->find(dir, name, found, at);
    // Literal when the name is free or present exactly as typed. If "a.txt" is found for "A.TXT",
    // host takes that spelling and the exclusive open fails with EEXIST; with the typed name a
    // second file differing only in case would appear.
    const bool literal = hostError == 0 && (found.isEmpty() || QByteArrayView(found) == name);
    if (hostError == 0 && !literal) {
        host = dir.toByteArray() + '/' + found;
    } else if (hostError != 0) {
        // A directory spelled otherwise on the host, missing or unreadable.
        QString hostPath;
        error = resolveForCreate(path, hostPath);
        if (error != DosError::None)
            return error;
        host = QFile::encodeName(hostPath);
    }

    bool created = false;
    const int directory = literal ? m_index->directory(at) : AT_FDCWD;
    const char *in = directory != AT_FDCWD ? host.constData() + nameAt : host.constData();
    const int result = createAndWrite(*m_files, directory, in, data, created);
    // Only then does the literal host path, from which madeFileAt takes the name, lead to this
    // file.
    if (created && literal) {
        m_made = path;
        m_madeIn = at.fd;
        m_madeForgotten = at.forgotten;
    }
    if (made)
        *made = created;
    return result;
}

int DosFileSystem::deleteFile(const QString &path)
{
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, true, host, nameAt);
    if (error != DosError::None)
        return error;
    const char *name = nullptr;
    const int dir = madeFileAt(path, host, nameAt, name);
    if (m_files->unlink(dir, name) == 0) {
        // Done also when another file was deleted: that costs only the shortcut, since madeFileAt
        // then gives the full path.
        m_made.clear();
        return DosError::None;
    }
    if (!isMissing(errno))
        return DosError::fromErrno(errno);
    QString hostPath;
    error = resolveExisting(path, hostPath);
    if (error != DosError::None)
        return error;
    host = QFile::encodeName(hostPath);
    if (m_files->unlink(AT_FDCWD, host.constData()) != 0)
        return DosError::fromErrno(errno);
    return DosError::None;
}

int DosFileSystem::driveWriteError(QChar letter) const
{
    const int i = driveIndex(letter);
    if (i < 0)
        return DosError::DeviceUnavailable;
    if (const int error = checkAccess(i, true))
        return error;
    // The drive's own flag does not tell whether the host has mounted the volume read-only.
    struct statvfs volume;
    if (m_files->volumeStatus(QFile::encodeName(m_drives.at(i).root).constData(), &volume) != 0)
        return DosError::fromErrno(errno);
    return (volume.f_flag & ST_RDONLY) ? DosError::PathFileAccess : DosError::None;
}

int DosFileSystem::removeLeftover(const QString &path)
{
    QString hostPath;
    const int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;
    const QByteArray host = QFile::encodeName(hostPath);
    struct stat st;
    if (m_files->status(AT_FDCWD, host.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return isMissing(errno) ? DosError::None : DosError::fromErrno(errno);
    // The status is that of a link itself, so a link, like a directory, is reported here and not
    // deleted.
    if (!S_ISREG(st.st_mode))
        return DosError::FileExists;
    // A file that vanished since the status call is the result wanted.
    if (m_files->unlink(AT_FDCWD, host.constData()) != 0 && !isMissing(errno))
        return DosError::fromErrno(errno);
    return DosError::None;
}

DirectoryLock::~DirectoryLock()
{
    // Closing the descriptor is what releases the flock; a negative m_fd stands for no lock.
    if (m_fd >= 0)
        m_files->close(m_fd);
}

int DosFileSystem::lockDirectory(const QString &path, DirectoryLock &lock) const
{
    // Only a lock held elsewhere is an error. A directory that cannot be resolved, opened or
    // locked for another reason also gives None and leaves lock as it was, so None does not prove
    // that a lock is held.
    QString hostPath;
    if (resolveForCreate(path, hostPath) != DosError::None)
        return DosError::None;
    const QByteArray dir = directoryOf(QFile::encodeName(hostPath)).toByteArray();
    // flock belongs to the open file description, so two opens in one program exclude
    // each other as two programs do.
    const int fd = m_files->open(AT_FDCWD, dir.isEmpty() ? "/" : dir.constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return DosError::None;
    if (m_files->lock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before the close, which may change errno.
        const bool taken = errno == EWOULDBLOCK;
        m_files->close(fd);
        return taken ? DosError::FileAlreadyOpen : DosError::None;
    }
    // An earlier lock is given up only once the new one is held.
    if (lock.m_fd >= 0)
        lock.m_files->close(lock.m_fd);
    lock.m_fd = fd;
    lock.m_files = m_files;
    return DosError::None;
}
