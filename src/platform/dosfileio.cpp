#include "dosfilesystem.h"

#include "directoryindex.h"
#include "doserror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int writeAll(int fd, QByteArrayView data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// A short read of a regular file is its end, which spares a size query per file
// (pipes and /proc files, which read short anywhere, are not files of the DOS view).
int readAll(int fd, QByteArray &data)
{
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (data.isEmpty())
            data = QByteArray(chunk, n);
        else
            data.append(chunk, n);
        if (size_t(n) < sizeof chunk)
            return 0;
    }
}

// Creates or truncates the file and writes data; created tells whether it was opened.
int createAndWrite(const QByteArray &host, QByteArrayView data, bool &created)
{
    const int fd = ::open(host.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (fd < 0)
        return createError(errno);
    int writeError = writeAll(fd, data);
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    return DosError::fromErrno(writeError);
}

// The directory part and the name of a host path.
QByteArrayView directoryOf(QByteArrayView host)
{
    return host.first(host.lastIndexOf('/'));
}

QByteArrayView nameOf(QByteArrayView host)
{
    return host.sliced(host.lastIndexOf('/') + 1);
}

} // namespace

int DosFileSystem::accessibleHostPath(const QString &path, bool writing, QByteArray &host,
                                      qsizetype &nameAt) const
{
    int drive = -1;
    const int error = literalHostPath(path, drive, host, nameAt);
    return error == DosError::None ? checkAccess(drive, writing) : error;
}

int DosFileSystem::readFile(const QString &path, QByteArray &data) const
{
    data.clear();
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, false, host, nameAt);
    if (error == DosError::None && m_faults) [[unlikely]]
        error = faultBeforeRead(path);
    if (error != DosError::None)
        return error;
    int fd = ::open(host.isEmpty() ? "/" : host.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && isMissing(errno)) {
        QString hostPath;
        error = resolveExisting(path, hostPath);
        if (error != DosError::None)
            return error;
        fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return DosError::fromErrno(errno);
    const int hostError = readAll(fd, data);
    ::close(fd);
    if (hostError != 0)
        data.clear();
    return DosError::fromErrno(hostError);
}

int DosFileSystem::createFile(const QString &path, const QByteArray &data)
{
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, true, host, nameAt);
    if (error != DosError::None)
        return error;
    if (nameAt < 0)
        return DosError::PathFileAccess;

    const QByteArray literal = host;
    const QByteArrayView dir = QByteArrayView(literal).first(nameAt - 1);
    const QByteArrayView name = QByteArrayView(literal).sliced(nameAt);
    QByteArray found;
    const int hostError = m_index->find(dir, name, found);
    const bool fresh = hostError == 0 && found.isEmpty();
    if (hostError == 0 && !found.isEmpty() && QByteArrayView(found).compare(name) != 0) {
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
    const int result =
        m_faults ? faultyCreate(host, data, created) : createAndWrite(host, data, created);
    if (created && fresh)
        m_index->noteChange(dir, name, true);
    return result;
}

int DosFileSystem::deleteFile(const QString &path)
{
    QByteArray host;
    qsizetype nameAt = -1;
    int error = accessibleHostPath(path, true, host, nameAt);
    if (error != DosError::None)
        return error;
    if (::unlink(host.isEmpty() ? "/" : host.constData()) == 0) {
        if (nameAt > 0)
            m_index->noteChange(QByteArrayView(host).first(nameAt - 1),
                                QByteArrayView(host).sliced(nameAt), false);
        return DosError::None;
    }
    if (!isMissing(errno))
        return DosError::fromErrno(errno);
    QString hostPath;
    error = resolveExisting(path, hostPath);
    if (error != DosError::None)
        return error;
    host = QFile::encodeName(hostPath);
    if (::unlink(host.constData()) != 0)
        return DosError::fromErrno(errno);
    m_index->noteChange(directoryOf(host), nameOf(host), false);
    return DosError::None;
}

int DosFileSystem::writeFileAtomically(const QString &path, const QByteArray &data)
{
    QString hostPath;
    const int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;

    const QByteArray target = QFile::encodeName(hostPath);
    struct stat old;
    const bool hadOld = ::stat(target.constData(), &old) == 0;
    static unsigned counter = 0;
    QByteArray temp;
    int fd = -1;
    if (m_faults && m_faults->createError != DosError::None) {
        ++m_faults->hits;
        return m_faults->createError;
    }
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".~" + QByteArray::number(::getpid()) + '-' + QByteArray::number(++counter);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return createError(errno);

    int spaceError = DosError::None;
    const qsizetype fits = m_faults ? faultySpace(data.size(), spaceError) : data.size();
    int hostError = writeAll(fd, QByteArrayView(data).first(fits));
    if (hostError == 0 && hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        hostError = errno;
    if (hostError == 0 && ::fsync(fd) != 0)
        hostError = errno;
    if (::close(fd) != 0 && hostError == 0)
        hostError = errno;
    if (hostError == 0 && spaceError == DosError::None &&
        ::rename(temp.constData(), target.constData()) != 0)
        hostError = errno;
    if (hostError != 0 || spaceError != DosError::None)
        ::unlink(temp.constData());
    else
        m_index->noteChange(directoryOf(target), nameOf(target), true);
    return hostError != 0 ? DosError::fromErrno(hostError) : spaceError;
}

int DosFileSystem::faultBeforeRead(const QString &path) const
{
    if (m_faults->readError != DosError::None) {
        ++m_faults->hits;
        return m_faults->readError;
    }
    QString hostPath;
    if (m_faults->removeBeforeRead && resolveExisting(path, hostPath) == DosError::None &&
        ::unlink(QFile::encodeName(hostPath).constData()) == 0) {
        ++m_faults->hits;
        m_index->clear();
    }
    return DosError::None;
}

qsizetype DosFileSystem::faultySpace(qsizetype size, int &error) const
{
    qint64 &left = m_faults->spaceLeft;
    if (left < 0 || size <= left) {
        if (left >= 0)
            left -= size;
        return size;
    }
    const qsizetype fits = qsizetype(left);
    left = 0;
    ++m_faults->hits;
    error = m_faults->spaceError;
    return fits;
}

int DosFileSystem::faultyCreate(const QByteArray &host, const QByteArray &data, bool &created) const
{
    if (m_faults->createError != DosError::None) {
        ++m_faults->hits;
        return m_faults->createError;
    }
    int spaceError = DosError::None;
    const qsizetype fits = faultySpace(data.size(), spaceError);
    const int error = createAndWrite(host, QByteArrayView(data).first(fits), created);
    return error != DosError::None ? error : spaceError;
}
