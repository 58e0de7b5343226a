/*
 * Carries out file work on the host for paths given in DOS form and turns host errno values into
 * DOS error numbers. Reading and deleting try the path as spelt first and search for another
 * spelling only when the host says it is missing; creating resolves the path before it opens. Host
 * calls go through a FileOperations object, which scratch files and directory locks keep as a
 * plain pointer, so it must outlive them. openScratch clears what a killed test left, then gives a
 * ScratchFile the directory descriptor through which its create, readBack and remove work.
 */
#include "platform/dos/dosfilesystem.h"

#include "platform/dos/directoryindex.h"
#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// ENOTDIR counts as missing too: it comes when a part before the last is no directory, as in
// /dos/A.TXT/B where A.TXT is a file, and then nothing can exist at that name.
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
    // The bytes kept so far. With maxSize 20000 and a file of 20000 bytes the first read gives
    // 16384 and the second 3616; that is below Chunk, so data is cut to 20000. A file of exactly
    // 16384 bytes takes a second read, which gives 0.
    qsizetype size = 0;
    for (;;) {
        data.resize(size + Chunk);
        const ssize_t n = files.read(fd, data.data() + size, size_t(Chunk));
        if (n < 0 && errno == EINTR)
            continue;
        // Tested before the size limit, because with startOnly reaching maxSize is success and not
        // error 7. A file shorter than maxSize does not enter this branch and ends at the short
        // read below.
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
    // The status is asked of the open descriptor, not of the path, so the file checked is the one
    // read even if the name passes to another file meanwhile.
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
    // Set before the write, so a disk that fills up gives an error with created true: the file is
    // there, perhaps in part, and removing it is left to the caller.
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
    // Some file systems report a failed write only at close, so that result counts too; an earlier
    // write error is kept, as it came first.
    if (files.close(fd) != 0 && writeError == 0)
        writeError = errno;
    return DosError::fromErrno(writeError);
}

// The directory part and the name of a host path.
QByteArrayView directoryOf(QByteArrayView host)
{
    return host.first(host.lastIndexOf('/'));
}

// The entries of dir (a host directory, "" for "/") whose names match name without
// regard to case. Returns the host's errno value (0 = fine).
int spellingsOf(FileOperations &files, const QByteArray &dir, const QByteArray &name,
                QList<QByteArray> &found)
{
    // The directory is read here instead of through DirectoryIndex, which gives one match for a
    // name, while A.TMP and a.tmp may both be left and both are wanted.
    DIR *d = files.openDirectory(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    const QString folded = QFile::decodeName(name).toCaseFolded();
    int error = 0;
    const dirent *entry = nullptr;
    while ((error = files.readDirectory(d, entry)) == 0 && entry) {
        const QByteArray entryName(entry->d_name);
        if (QFile::decodeName(entryName).toCaseFolded() == folded)
            found.append(entryName);
    }
    files.closeDirectory(d);
    return error;
}

// Killed marks an entry that may be deleted, Other one that must stay, including an entry whose
// status or contents could not be read.
enum class Leftover { Missing, Killed, Other };

// What a killed disk test can have left at a name: a regular file that is empty or holds
// the start of the one line the test writes there. Anything else is not the test's.
Leftover leftoverAt(FileOperations &files, const QByteArray &entry, QByteArrayView written)
{
    struct stat st;
    if (files.status(AT_FDCWD, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return isMissing(errno) ? Leftover::Missing : Leftover::Other;
    if (!S_ISREG(st.st_mode) || st.st_size > written.size())
        return Leftover::Other;
    const int fd = files.open(AT_FDCWD, entry.constData(), ReadFlags | O_NOFOLLOW, 0);
    if (fd < 0)
        return isMissing(errno) ? Leftover::Missing : Leftover::Other;
    QByteArray data;
    const int error = readRegular(files, fd, data, written.size(), false);
    files.close(fd);
    // With written "ABCD", a file holding "AB", "ABCD" or nothing is Killed, while one holding
    // "AX" is Other.
    return error == DosError::None && written.startsWith(data) ? Leftover::Killed : Leftover::Other;
}

} // namespace

int DosFileSystem::accessibleHostPath(const QString &path, bool writing, QByteArray &host,
                                      qsizetype &nameAt) const
{
    int drive = -1;
    // literalHostPath does no lookup on the host, so success means a well-formed path on a known
    // drive that is ready, not that the file is there.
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
    // The name as spelt is not there, so the slower walk looks for one that differs in case. Any
    // other failure is reported as it is.
    if (fd < 0 && isMissing(errno)) {
        QString hostPath;
        error = resolveExisting(path, hostPath);
        if (error != DosError::None)
            return error;
        fd = m_files->open(AT_FDCWD, QFile::encodeName(hostPath).constData(), flags, 0);
    }
    if (fd < 0)
        return DosError::fromErrno(errno);
    // With madeHere the type and size query is skipped, one host call less per read; maxSize still
    // holds through readAll.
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
    // Write access is asked for here, because resolveExisting below checks only that the drive is
    // ready.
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
    // Nothing is written to find out: after the drive's own flags come the mount flags of the
    // volume its root lies on, and a read-only mount gives 75 like a read-only drive.
    if (m_files->volumeStatus(QFile::encodeName(m_drives.at(i).root).constData(), &volume) != 0)
        return DosError::fromErrno(errno);
    return (volume.f_flag & ST_RDONLY) ? DosError::PathFileAccess : DosError::None;
}

int DosFileSystem::removeLeftover(const QString &path, QByteArrayView written)
{
    QString hostPath;
    return removeLeftovers(path, written, hostPath);
}

int DosFileSystem::removeLeftovers(const QString &path, QByteArrayView written, QString &hostPath)
{
    int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;
    const QByteArray host = QFile::encodeName(hostPath);
    const QByteArray dir = directoryOf(host).toByteArray();
    const QByteArray name = host.sliced(dir.size() + 1);
    QList<QByteArray> names;
    // A directory that may be written but not listed: only the name as given is seen.
    if (spellingsOf(*m_files, dir, name, names) != 0)
        names = {name};
    bool kept = false;
    for (const QByteArray &spelling : names) {
        const QByteArray entry = dir + '/' + spelling;
        switch (leftoverAt(*m_files, entry, written)) {
        case Leftover::Missing:
            break;
        case Leftover::Killed:
            if (m_files->unlink(AT_FDCWD, entry.constData()) != 0 && !isMissing(errno))
                return DosError::fromErrno(errno);
            break;
        case Leftover::Other:
            // The loop goes on after a foreign file, so leftovers under other spellings are still
            // removed before 58 is reported.
            kept = true;
            break;
        }
    }
    if (kept)
        return DosError::FileExists;
    // Resolved again: the name made is the one a spelling made meanwhile would match.
    error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;
    struct stat st;
    // Only a missing name is success, so the caller gets a hostPath where nothing stood a moment
    // ago. A file made after this is caught by O_EXCL in createAndWrite.
    if (m_files->status(AT_FDCWD, QFile::encodeName(hostPath).constData(), &st,
                        AT_SYMLINK_NOFOLLOW) == 0)
        return DosError::FileExists;
    return isMissing(errno) ? DosError::None : DosError::fromErrno(errno);
}

int DosFileSystem::openScratch(const QString &path, QByteArrayView written, ScratchFile &file)
{
    QString hostPath;
    if (const int error = removeLeftovers(path, written, hostPath))
        return error;
    const QByteArray host = QFile::encodeName(hostPath);
    const QByteArray dir = directoryOf(host).toByteArray();
    // O_PATH needs no read permission on the directory, so one that may be written but not listed
    // still works. The descriptor serves only as the base for later opens and unlinks.
    const int fd = m_files->open(AT_FDCWD, dir.isEmpty() ? "/" : dir.constData(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return createError(errno);
    // The old descriptor is closed only once the new one is open, so a failure above leaves file
    // as it was.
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
    // Opened relative to m_dir, so the same directory is used even if it was renamed since
    // openScratch.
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
    // Locking is best effort: where the path does not resolve, or the directory cannot be opened
    // or locked, the result is None and lock stays as it was. Only a lock held elsewhere gives 55,
    // so None does not prove that a lock is held.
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
    // The earlier lock is given up only after the new one is held. Asking again for the directory
    // that lock already holds therefore gives 55.
    if (lock.m_fd >= 0)
        lock.m_files->close(lock.m_fd);
    lock.m_fd = fd;
    lock.m_files = m_files;
    return DosError::None;
}
