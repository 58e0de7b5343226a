#include "platform/dos/dosfilesystem.h"

#include "platform/dos/directoryindex.h"
#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

bool isMissing(int hostErrno)
{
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
        data.resize(size + Chunk);
        const ssize_t n = files.read(fd, data.data() + size, size_t(Chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (startOnly && n >= 0 && size + n >= maxSize) {
            data.truncate(qsizetype(maxSize));
            return DosError::None;
        }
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
    struct stat st;
    if (files.status(fd, &st) != 0)
        return DosError::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return DosError::PathFileAccess;
    if (st.st_size > maxSize && !startOnly)
        return DosError::OutOfMemory;
    return readAll(files, fd, data, maxSize, startOnly);
}

constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Creates the file new (never through a link: an existing name fails with EEXIST) and
// writes data; created tells whether it was made. path is relative to dir (openat).
int createAndWrite(FileOperations &files, int dir, const char *path, QByteArrayView data,
                   bool &created)
{
    const int fd =
        files.open(dir, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
    if (files.close(fd) != 0 && writeError == 0)
        writeError = errno;
    return DosError::fromErrno(writeError);
}

// The directory part and the name of a host path.
QByteArrayView directoryOf(QByteArrayView host)
{
    return host.first(host.lastIndexOf('/'));
}

} // namespace

int DosFileSystem::accessibleHostPath(const QString &path, bool writing, QByteArray &host,
                                      qsizetype &nameAt) const
{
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
    return m_files->status(AT_FDCWD, hostPath.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

QDateTime DosFileSystem::hostModified(const QByteArray &hostPath) const
{
    struct stat st;
    if (m_files->status(AT_FDCWD, hostPath.constData(), &st, 0) != 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
}

int DosFileSystem::readBack(const QString &path, QByteArray &data, qint64 maxSize) const
{
    return readHostFile(path, data, maxSize, true);
}

int DosFileSystem::readHostFile(const QString &path, QByteArray &data, qint64 maxSize,
                                bool madeHere, bool startOnly) const
{
    data.clear();
    const int flags = madeHere ? ReadFlags | O_NOFOLLOW : ReadFlags;
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, false, host, nameAt);
    if (error != DosError::None)
        return error;
    int fd = m_files->open(AT_FDCWD, host.isEmpty() ? "/" : host.constData(), flags, 0);
    if (fd < 0 && isMissing(errno)) {
        QString hostPath;
        error = resolveExisting(path, hostPath);
        if (error != DosError::None)
            return error;
        fd = m_files->open(AT_FDCWD, QFile::encodeName(hostPath).constData(), flags, 0);
    }
    if (fd < 0)
        return DosError::fromErrno(errno);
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
    QString hostPath;
    const int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;
    bool created = false;
    const int result =
        createAndWrite(*m_files, AT_FDCWD, QFile::encodeName(hostPath).constData(), data, created);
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
    if (m_files->unlink(AT_FDCWD, host.isEmpty() ? "/" : host.constData()) == 0)
        return DosError::None;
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
    struct statvfs volume;
    if (m_files->volumeStatus(QFile::encodeName(m_drives.at(i).root).constData(), &volume) != 0)
        return DosError::fromErrno(errno);
    return (volume.f_flag & ST_RDONLY) ? DosError::PathFileAccess : DosError::None;
}

int DosFileSystem::removeLeftover(const QString &path)
{
    QString hostPath;
    return removeLeftovers(path, hostPath);
}

int DosFileSystem::removeLeftovers(const QString &path, QString &hostPath)
{
    // One spelling goes per round; the bound keeps a program that makes them anew from
    // holding the caller.
    for (int round = 0; round < 16; ++round) {
        const int error = resolveForCreate(path, hostPath);
        if (error != DosError::None)
            return error;
        const QByteArray host = QFile::encodeName(hostPath);
        struct stat st;
        if (m_files->status(AT_FDCWD, host.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return isMissing(errno) ? DosError::None : DosError::fromErrno(errno);
        if (!S_ISREG(st.st_mode))
            return DosError::FileExists;
        if (m_files->unlink(AT_FDCWD, host.constData()) != 0 && !isMissing(errno))
            return DosError::fromErrno(errno);
    }
    return DosError::FileExists;
}

int DosFileSystem::openScratch(const QString &path, ScratchFile &file)
{
    QString hostPath;
    if (const int error = removeLeftovers(path, hostPath))
        return error;
    const QByteArray host = QFile::encodeName(hostPath);
    const QByteArray dir = directoryOf(host).toByteArray();
    const int fd = m_files->open(AT_FDCWD, dir.isEmpty() ? "/" : dir.constData(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return createError(errno);
    if (file.m_dir >= 0)
        file.m_files->close(file.m_dir);
    file.m_files = m_files;
    file.m_dir = fd;
    file.m_name = host.sliced(dir.size() + 1);
    return DosError::None;
}

ScratchFile::~ScratchFile()
{
    if (m_dir >= 0)
        m_files->close(m_dir);
}

int ScratchFile::create(QByteArrayView data, bool &made)
{
    made = false;
    if (m_dir < 0)
        return DosError::PathNotFound;
    return createAndWrite(*m_files, m_dir, m_name.constData(), data, made);
}

int ScratchFile::readBack(QByteArray &data, qint64 maxSize)
{
    data.clear();
    if (m_dir < 0)
        return DosError::PathNotFound;
    const int fd = m_files->open(m_dir, m_name.constData(), ReadFlags | O_NOFOLLOW, 0);
    if (fd < 0)
        return DosError::fromErrno(errno);
    const int error = readAll(*m_files, fd, data, maxSize);
    m_files->close(fd);
    return error;
}

int ScratchFile::remove()
{
    if (m_dir < 0)
        return DosError::PathNotFound;
    return m_files->unlink(m_dir, m_name.constData()) == 0 ? DosError::None
                                                           : DosError::fromErrno(errno);
}

DirectoryLock::~DirectoryLock()
{
    if (m_fd >= 0)
        m_files->close(m_fd);
}

int DosFileSystem::lockDirectory(const QString &path, DirectoryLock &lock) const
{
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
        const bool taken = errno == EWOULDBLOCK;
        m_files->close(fd);
        return taken ? DosError::FileAlreadyOpen : DosError::None;
    }
    if (lock.m_fd >= 0)
        lock.m_files->close(lock.m_fd);
    lock.m_fd = fd;
    lock.m_files = m_files;
    return DosError::None;
}
