#include "platform/dos/dosfilesystem.h"

#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

namespace {

constexpr int MaxLinks = 40;
// A temporary file is NAME + this mark + RandomDigits lower-case hexadecimal digits.
const QByteArray TemporaryMark = ".~tkw";
constexpr qsizetype RandomDigits = 16;

// A directory descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(FileOperations &files, int fd = -1) : m_files(files), m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            m_files.close(m_fd);
        m_fd = fd;
    }

private:
    FileOperations &m_files;
    int m_fd;
};

// Where a save lands: a real directory (no link on the way to it that the user may not
// follow) and the name in it, with what holds that name now.
struct SaveTarget
{
    QByteArray name;
    bool exists = false;
    struct stat old = {};
};

// The kernel's rule for protected links, applied whatever the system's setting: a link in
// a sticky folder that anyone may write is followed only when it is the user's own or the
// folder owner's, so another user cannot point the user's save at the user's own files.
bool mayFollow(FileOperations &files, const struct stat &directory, const struct stat &link)
{
    const bool shared = (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == files.effectiveUser() || link.st_uid == directory.st_uid;
}

// Walks path from the root one name at a time, each directory opened without following
// a link, so that nothing can swap a link in after its check: dir is left open on the
// target's directory. Links are followed by the rule above; a dangling link names the
// file to create. The errno value or 0.
int openTarget(FileOperations &files, const QByteArray &path, Descriptor &dir, SaveTarget &target)
{
    dir.reset(files.open(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    struct stat dirStatus;
    if (dir.get() < 0 || files.status(AT_FDCWD, "/", &dirStatus, 0) != 0)
        return errno;
    QList<QByteArray> todo = path.split('/');
    int links = 0;
    while (!todo.isEmpty()) {
        const QByteArray part = todo.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        const bool last = std::none_of(
            todo.begin(), todo.end(), [](const QByteArray &p) { return !p.isEmpty() && p != "."; });
        struct stat st;
        if (files.status(dir.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last || part == "..")
                return errno == ENOENT ? ENOTDIR : errno;
            target = {part, false, {}};
            return 0;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > MaxLinks)
                return ELOOP;
            if (!mayFollow(files, dirStatus, st))
                return EACCES;
            QByteArray link(qsizetype(st.st_size) + 256, Qt::Uninitialized);
            const ssize_t n =
                files.readLink(dir.get(), part.constData(), link.data(), size_t(link.size()));
            if (n < 0)
                return errno;
            link.truncate(n);
            if (link.startsWith('/')) {
                dir.reset(files.open(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
                if (dir.get() < 0 || files.status(AT_FDCWD, "/", &dirStatus, 0) != 0)
                    return errno;
            }
            todo = link.split('/') + todo;
            continue;
        }
        if (last && part != "..") {
            target = {part, true, st};
            return 0;
        }
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        const int next = files.open(dir.get(), part.constData(),
                                    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
        if (next < 0)
            return errno;
        dir.reset(next);
        struct stat opened;
        if (files.status(next, &opened) != 0)
            return errno;
        // Swapped for another directory between the look and the open.
        if (opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
            return EAGAIN;
        dirStatus = st;
    }
    return EISDIR;
}

QByteArray randomDigits()
{
    quint64 value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
        static quint64 counter = 0;
        value = quint64(std::chrono::steady_clock::now().time_since_epoch().count()) *
                    0x9E3779B97F4A7C15ull +
                ++counter;
    }
    return QByteArray::number(value, 16).rightJustified(RandomDigits, '0');
}

bool isTemporaryOf(QByteArrayView entry, QByteArrayView name)
{
    if (entry.size() != name.size() + TemporaryMark.size() + RandomDigits ||
        !entry.startsWith(name) || !entry.sliced(name.size()).startsWith(TemporaryMark))
        return false;
    const QByteArrayView digits = entry.last(RandomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A live save holds a lock on its temporary file; a file of that pattern that nobody
// holds was left by a save that was killed, and goes. Any other name stays.
void removeUnheldTemporaries(FileOperations &files, int dir, QByteArrayView name)
{
    DIR *d = files.openDirectoryAt(dir, ".");
    if (!d)
        return;
    // A folder that fails part way leaves the rest for the next save.
    const dirent *entry = nullptr;
    while (files.readDirectory(d, entry) == 0 && entry) {
        if (!isTemporaryOf(QByteArrayView(entry->d_name), name))
            continue;
        const int fd = files.open(dir, entry->d_name,
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        if (files.status(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            files.lock(fd, LOCK_EX | LOCK_NB) == 0 &&
            files.status(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            files.unlink(dir, entry->d_name);
        files.close(fd);
    }
    files.closeDirectory(d);
}

// A file system that stores no mode or owner (FAT, some FUSE and network file systems)
// refuses to change them; the file then has what every file there has.
bool cannotStore(int hostErrno)
{
    return hostErrno == ENOSYS || hostErrno == EPERM || hostErrno == EOPNOTSUPP;
}

// Gives the new file fd the owner, group and mode of the file it replaces, where the user
// may; the errno value of a real failure or 0.
int keepAttributes(FileOperations &files, int fd, const struct stat &old)
{
    struct stat now;
    if (files.status(fd, &now) != 0)
        return errno;
    mode_t mode = old.st_mode & 07777;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        bool groupKept = files.changeOwner(fd, old.st_uid, old.st_gid) == 0;
        if (!groupKept && cannotStore(errno) && now.st_gid != old.st_gid)
            groupKept = files.changeOwner(fd, uid_t(-1), old.st_gid) == 0;
        if (!groupKept && !cannotStore(errno))
            return errno;
        // The user's own group gets no more than everybody had before.
        if (!groupKept && now.st_gid != old.st_gid)
            mode &= ~mode_t(S_IRWXG) | ((mode & S_IRWXO) << 3);
    }
    if (files.changeMode(fd, mode) != 0 && !cannotStore(errno))
        return errno;
    return 0;
}

// Gives the unnamed file fd the name temp in dir; EEXIST when that is taken.
int linkUnnamed(FileOperations &files, int fd, int dir, const QByteArray &temp)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (files.link(AT_FDCWD, self.constData(), dir, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc, the direct form, which needs a privilege most users lack.
    if (errno == ENOENT && files.link(fd, "", dir, temp.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

// A named temporary file of target in dir, made new and locked; temp gets its name.
int openNamed(FileOperations &files, int dir, const QByteArray &name, mode_t mode, QByteArray &temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = name + TemporaryMark + randomDigits();
        const int fd = files.open(dir, temp.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another save's clean-up may have taken the new file for a leftover in the
        // moment before the lock: then it holds the lock, or the name is gone.
        struct stat held;
        struct stat named;
        const bool locked = files.lock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && files.status(fd, &held) == 0 &&
            files.status(dir, temp.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            return fd;
        files.close(fd);
    }
    errno = EEXIST;
    return -1;
}

// A file system that cannot sync a directory says so with one of these.
bool cannotSyncDirectory(int hostErrno)
{
    return hostErrno == EINVAL || hostErrno == EROFS || hostErrno == EBADF;
}

} // namespace

int DosFileSystem::writeFileAtomically(const QString &path, const QByteArray &data)
{
    QString hostPath;
    const int error = resolveForCreate(path, hostPath);
    if (error != DosError::None)
        return error;

    FileOperations &files = *m_files;
    Descriptor dir(files);
    SaveTarget target;
    if (const int hostError = openTarget(files, QFile::encodeName(hostPath), dir, target))
        return hostError == ENOENT ? DosError::PathNotFound : DosError::fromErrno(hostError);
    const char *name = target.name.constData();
    if (target.exists && !S_ISREG(target.old.st_mode))
        return DosError::PathFileAccess;
    // The rename below would replace a file the user may not write.
    if (target.exists && files.access(dir.get(), name, W_OK) != 0)
        return DosError::fromErrno(errno);

    // Read access to the directory, to list it and to sync it after the rename; a folder
    // that may be written but not read goes without both.
    Descriptor listing(files, files.open(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (listing.get() >= 0)
        removeUnheldTemporaries(files, listing.get(), target.name);

    // Unnamed from the start where the host allows, so that the name lives only from the
    // link to the rename; else named from the start and removed on every failure. The
    // lock tells other saves that the file is live; a save killed with its name in place
    // leaves it unlocked, and the next save of the file removes it. Made private first:
    // the old file's mode is given once the bytes are in.
    const mode_t createMode = target.exists ? 0600 : 0666;
    QByteArray temp;
    int fd = files.open(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    const bool unnamed = fd >= 0;
    if (unnamed)
        files.lock(fd, LOCK_EX | LOCK_NB);
    else
        fd = openNamed(files, dir.get(), target.name, createMode, temp);
    if (fd < 0)
        return errno == ENOENT ? DosError::PathNotFound : DosError::fromErrno(errno);

    int hostError = files.writeAll(fd, data);
    if (hostError == 0 && target.exists)
        hostError = keepAttributes(files, fd, target.old);
    if (hostError == 0 && files.sync(fd) != 0)
        hostError = errno;
    bool named = !unnamed;
    if (unnamed && hostError == 0) {
        hostError = EEXIST;
        for (int attempt = 0; attempt < 100 && hostError == EEXIST; ++attempt) {
            temp = target.name + TemporaryMark + randomDigits();
            hostError = linkUnnamed(files, fd, dir.get(), temp);
        }
        named = hostError == 0;
    }
    // Renamed before the close, so that the name lives for as few instructions as it can.
    bool renamed = false;
    if (hostError == 0) {
        renamed = files.rename(dir.get(), temp.constData(), dir.get(), name) == 0;
        if (!renamed)
            hostError = errno;
    }
    if (files.close(fd) != 0 && hostError == 0)
        hostError = errno;
    if (hostError != 0 && named && !renamed)
        files.unlink(dir.get(), temp.constData());
    // The new name is on the disk only once its directory is: until then a power cut may
    // bring back the old file or none.
    if (hostError == 0 && listing.get() >= 0 && files.sync(listing.get()) != 0 &&
        !cannotSyncDirectory(errno))
        hostError = errno;
    return DosError::fromErrno(hostError);
}
