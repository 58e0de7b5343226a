#include "dosfilesystem.h"

#include "doserror.h"
#include "fileoperations.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArrayView directoryOf(QByteArrayView host)
{
    return host.first(host.lastIndexOf('/'));
}

QByteArrayView nameOf(QByteArrayView host)
{
    return host.sliced(host.lastIndexOf('/') + 1);
}

// A file that cannot be made because its directory has gone meanwhile.
int createError(int hostErrno)
{
    return hostErrno == ENOENT ? DosError::PathNotFound : DosError::fromErrno(hostErrno);
}

// The file a save replaces: path itself, or the end of the chain of symbolic links that
// starts there (a dangling link names the file to create).
int followLinks(QByteArray &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        QByteArray target(size_t(st.st_size) + 256, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        path = target.startsWith('/') ? target : directoryOf(path).toByteArray() + '/' + target;
    }
    return ELOOP;
}

// An unnamed file in dir (-1 where the host has none), to be linked in when complete.
int openUnnamed(FileOperations &files, const QByteArray &dir)
{
    return files.open(AT_FDCWD, dir.isEmpty() ? "/" : dir.constData(),
                      O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file fd the name temp beside its target; EEXIST when that is taken.
int linkUnnamed(int fd, const QByteArray &temp)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc, the direct form, which needs a privilege most users lack.
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, temp.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

// Temporary files of name, "NAME.~PID-N", left by programs that no longer run.
void removeDeadTemporaries(const QByteArray &dir, QByteArrayView name)
{
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return;
    const QByteArray prefix = name.toByteArray() + ".~";
    while (const dirent *entry = ::readdir(d)) {
        const QByteArrayView entryName(entry->d_name);
        if (!entryName.startsWith(prefix))
            continue;
        const QByteArrayView rest = entryName.sliced(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        if (dash <= 0)
            continue;
        bool pidOk = false;
        bool counterOk = false;
        const pid_t pid = rest.first(dash).toInt(&pidOk);
        [[maybe_unused]] const uint counter = rest.sliced(dash + 1).toUInt(&counterOk);
        // A process that runs, or that this user may not signal, may still be saving.
        const bool dead = pidOk && counterOk && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
        if (!dead)
            continue;
        const QByteArray path = dir + '/' + entryName.toByteArray();
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(d);
}

QByteArray temporaryName(const QByteArray &target)
{
    static unsigned counter = 0;
    return target + ".~" + QByteArray::number(::getpid()) + '-' + QByteArray::number(++counter);
}

} // namespace

int DosFileSystem::writeFileAtomically(const QString &path, const QByteArray &data)
{
    QString hostPath;
    const int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;

    QByteArray target = QFile::encodeName(hostPath);
    if (const int linkError = followLinks(target))
        return DosError::fromErrno(linkError);
    struct stat old;
    const bool hadOld = ::stat(target.constData(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return DosError::PathFileAccess;
    // The rename below would replace a file the user may not write.
    if (hadOld && ::access(target.constData(), W_OK) != 0)
        return DosError::fromErrno(errno);

    // Named only from the link to the rename, two calls apart; where the host has no
    // unnamed files, named from the start and removed on every failure. A program killed
    // in between leaves its name, which the next save of the file removes.
    const QByteArray dir = directoryOf(target).toByteArray();
    removeDeadTemporaries(dir, nameOf(target));
    int fd = openUnnamed(*m_files, dir);
    const bool unnamed = fd >= 0;
    QByteArray temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target);
        fd = m_files->open(AT_FDCWD, temp.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return createError(errno);

    int hostError = m_files->writeAll(fd, data);
    if (hostError == 0 && hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        hostError = errno;
    if (hostError == 0 && ::fsync(fd) != 0)
        hostError = errno;
    bool named = !unnamed;
    if (unnamed && hostError == 0) {
        hostError = EEXIST;
        for (int attempt = 0; attempt < 100 && hostError == EEXIST; ++attempt) {
            temp = temporaryName(target);
            hostError = linkUnnamed(fd, temp);
        }
        named = hostError == 0;
    }
    // Renamed before the close, so that the name lives for as few instructions as it can.
    if (hostError == 0 && ::rename(temp.constData(), target.constData()) != 0)
        hostError = errno;
    if (m_files->close(fd) != 0 && hostError == 0)
        hostError = errno;
    if (hostError != 0 && named)
        m_files->unlink(AT_FDCWD, temp.constData());
    return DosError::fromErrno(hostError);
}
