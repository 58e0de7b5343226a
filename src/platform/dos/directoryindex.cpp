#include "directoryindex.h"

#include "platform/dos/fileoperations.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qsizetype MaxDirectories = 8;
// Names kept over all listings; the listing in use stays whatever its size.
constexpr qsizetype MaxNames = 2000000;

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The form two names share when they differ only in case.
QByteArray folded(QByteArrayView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return QFile::decodeName(name.toByteArray()).toCaseFolded().toUtf8();
    QByteArray key = name.toByteArray();
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return key;
}

// The exact name when it is among the candidates, else the one that sorts first.
QByteArray choose(const QList<QByteArray> &candidates, QByteArrayView exact)
{
    const auto same = std::find_if(candidates.begin(), candidates.end(),
                                   [exact](const QByteArray &c) { return sameBytes(c, exact); });
    if (same != candidates.end())
        return *same;
    // No candidate gives an empty name, which callers take as no match.
    return candidates.isEmpty() ? QByteArray()
                                : *std::min_element(candidates.begin(), candidates.end());
}

// The file system stamps a change with the coarse clock, cut to its own grain: a time
// without nanoseconds may come from a grain of up to two seconds (FAT).
bool clockHasPassed(const timespec &now, const timespec &changed)
{
    // A change stamped 100 s and 0 ns is passed only after 102 s, while one stamped 100 s and 5 ns
    // is passed at 100 s and 6 ns.
    const time_t grain = changed.tv_nsec == 0 ? 2 : 0;
    return now.tv_sec > changed.tv_sec + grain ||
           (now.tv_sec == changed.tv_sec + grain && now.tv_nsec > changed.tv_nsec);
}

} // namespace

bool DirectoryStamp::holds(const DirectoryStamp &now) const
{
    // Only the stored stamp must be settled, not the new one. A default stamp is unsettled, so a
    // listing that was never read does not hold.
    return settled && device == now.device && inode == now.inode && size == now.size &&
           sameTime(modified, now.modified) && sameTime(changed, now.changed);
}

int directoryStamp(FileOperations &files, int fd, const char *dir, DirectoryStamp &stamp)
{
    struct stat status;
    // With AT_EMPTY_PATH and an empty name the status is that of the descriptor itself, so dir may
    // be null when fd is given.
    const int result = fd >= 0 ? files.status(fd, "", &status, AT_EMPTY_PATH)
                               : files.status(AT_FDCWD, dir, &status, 0);
    if (result != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    // Taken before the names are read: a change the listing misses comes after this.
    stamp = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim, false};
    stamp.settled = clockHasPassed(files.fileClock(), status.st_ctim);
    return 0;
}

DirectoryIndex::DirectoryIndex(FileOperations &files) : m_files(files) {}

int DirectoryIndex::read(const QByteArray &path, Directory &directory)
{
    DIR *d = m_files.openDirectory(path.constData());
    if (!d)
        return errno;
    const int error = directoryStamp(m_files, ::dirfd(d), nullptr, directory.stamp);
    directory.names.clear();
    int readError = 0;
    const dirent *entry = nullptr;
    while (error == 0 && (readError = m_files.readDirectory(d, entry)) == 0 && entry) {
        const QByteArray name(entry->d_name);
        directory.names[folded(name)].append(name);
    }
    m_files.closeDirectory(d);
    if (error == 0 && readError != 0) {
        // Read in part: the folder must not be taken for what its part holds.
        directory.names.clear();
        return UnreadFolder;
    }
    return error;
}

void DirectoryIndex::trim()
{
    qsizetype names = 0;
    for (qsizetype i = 0; i < m_directories.size(); ++i) {
        names += m_directories.at(i).names.size();
        // Index 0 is the listing find is about to use and stays even when it exceeds MaxNames
        // alone. With 1.5, 0.4 and 0.3 million keys the sum passes the bound at index 2, so the
        // first two stay.
        if (i > 0 && (i >= MaxDirectories || names > MaxNames)) {
            m_directories.resize(i);
            return;
        }
    }
}

int DirectoryIndex::find(QByteArrayView dir, QByteArrayView name, QByteArray &found)
{
    found.clear();
    const QByteArray path = dir.isEmpty() ? QByteArray("/") : dir.toByteArray();
    // The exact name wins over every other spelling, so where it is there the folder need
    // not be listed: a folder of any size costs one status query.
    struct stat exact;
    if (!name.isEmpty() && m_files.status(AT_FDCWD, (path + '/' + name.toByteArray()).constData(),
                                          &exact, AT_SYMLINK_NOFOLLOW) == 0) {
        found = name.toByteArray();
        return 0;
    }
    const auto known = std::find_if(m_directories.begin(), m_directories.end(),
                                    [&path](const Directory &d) { return d.path == path; });
    if (known != m_directories.end())
        m_directories.move(known - m_directories.begin(), 0);
    else
        m_directories.prepend(Directory{path, {}, {}});
    Directory &directory = m_directories.first();

    DirectoryStamp now;
    int error = directoryStamp(m_files, -1, path.constData(), now);
    if (error == 0 && !directory.stamp.holds(now))
        error = read(path, directory);
    if (error != 0) {
        m_directories.removeFirst();
        return error;
    }
    trim();
    const auto names = directory.names.constFind(folded(name));
    if (names != directory.names.constEnd())
        found = choose(*names, name);
    return 0;
}
