#include "directoryindex.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr qsizetype MaxDirectories = 8;
constexpr qsizetype MaxNames = 200000;
constexpr quint32 NoteMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                             IN_MOVE_SELF | IN_ONLYDIR;

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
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
    return candidates.isEmpty() ? QByteArray()
                                : *std::min_element(candidates.begin(), candidates.end());
}

// A file system whose other clients change directories without a note to this host.
bool changedElsewhere(const char *dir)
{
    struct statfs volume;
    if (::statfs(dir, &volume) != 0)
        return true;
    switch (static_cast<unsigned long>(volume.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

int readNames(const QByteArray &dir, QHash<QByteArray, QList<QByteArray>> &names)
{
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    qsizetype count = 0;
    while (const dirent *entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        names[folded(name)].append(name);
        ++count;
    }
    ::closedir(d);
    return count > MaxNames ? E2BIG : 0;
}

} // namespace

int scanForEntry(const QByteArray &dir, const QByteArray &name, QByteArray &found)
{
    found.clear();
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    const QByteArray key = folded(name);
    QList<QByteArray> candidates;
    while (const dirent *entry = ::readdir(d)) {
        if (std::strcmp(entry->d_name, name.constData()) == 0) {
            candidates = {name};
            break;
        }
        const QByteArray host(entry->d_name);
        if (folded(host) == key)
            candidates.append(host);
    }
    ::closedir(d);
    found = choose(candidates, name);
    return 0;
}

DirectoryIndex::DirectoryIndex() : m_notes(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryIndex::~DirectoryIndex()
{
    if (m_notes >= 0)
        ::close(m_notes);
}

void DirectoryIndex::forget(qsizetype i, bool unwatch)
{
    const int watch = m_directories.at(i).watch;
    m_directories.removeAt(i);
    const bool shared = std::any_of(m_directories.begin(), m_directories.end(),
                                    [watch](const Directory &d) { return d.watch == watch; });
    if (unwatch && !shared)
        ::inotify_rm_watch(m_notes, watch);
}

void DirectoryIndex::apply(int watch, quint32 mask, QByteArrayView name)
{
    if (mask & IN_Q_OVERFLOW) {
        while (!m_directories.isEmpty())
            forget(0, true);
        return;
    }
    for (qsizetype i = m_directories.size() - 1; i >= 0; --i) {
        Directory &directory = m_directories[i];
        if (directory.watch != watch)
            continue;
        // The directory itself went or moved: its path no longer names what was read.
        if (mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            forget(i, !(mask & IN_IGNORED));
            continue;
        }
        QList<QByteArray> &names = directory.names[foldedName(name)];
        const auto same = [name](const QByteArray &n) { return sameBytes(n, name); };
        if (mask & (IN_DELETE | IN_MOVED_FROM))
            names.removeIf(same);
        else if (std::none_of(names.begin(), names.end(), same))
            names.append(m_lastName);
    }
}

void DirectoryIndex::catchUp()
{
    alignas(inotify_event) char notes[8192];
    for (;;) {
        const ssize_t n = ::read(m_notes, notes, sizeof notes);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *note = reinterpret_cast<const inotify_event *>(notes + at);
            const char *name = note->len ? note->name : "";
            apply(note->wd, note->mask, QByteArrayView(name, qsizetype(std::strlen(name))));
            at += ssize_t(sizeof(inotify_event) + note->len);
        }
        // A read that left room for a longest note took all there were.
        if (size_t(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof notes)
            return;
    }
}

DirectoryIndex::Directory *DirectoryIndex::entry(QByteArrayView dir)
{
    for (qsizetype i = 0; i < m_directories.size(); ++i) {
        if (sameBytes(m_directories.at(i).path, dir)) {
            if (i > 0)
                m_directories.move(i, 0);
            return &m_directories.first();
        }
    }
    return nullptr;
}

const QByteArray &DirectoryIndex::foldedName(QByteArrayView name)
{
    if (!sameBytes(m_lastName, name) || m_lastName.isNull()) {
        m_lastName = name.toByteArray();
        m_lastKey = folded(name);
    }
    return m_lastKey;
}

int DirectoryIndex::add(QByteArrayView dir, QByteArrayView name, QByteArray &found)
{
    const QByteArray path = dir.isEmpty() ? QByteArray("/") : dir.toByteArray();
    if (m_notes < 0 || changedElsewhere(path.constData()))
        return scanForEntry(dir.toByteArray(), name.toByteArray(), found);
    // Watched before it is read, so that no change falls between the two.
    const int watch = ::inotify_add_watch(m_notes, path.constData(), NoteMask);
    if (watch < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES)
            return errno;
        return scanForEntry(dir.toByteArray(), name.toByteArray(), found);
    }
    if (m_directories.size() >= MaxDirectories)
        forget(m_directories.size() - 1, true);
    m_directories.prepend(Directory{dir.toByteArray(), watch, {}});
    const int error = readNames(m_directories.first().path, m_directories.first().names);
    if (error != 0) {
        forget(0, true);
        return error == E2BIG ? scanForEntry(dir.toByteArray(), name.toByteArray(), found) : error;
    }
    return -1;
}

int DirectoryIndex::find(QByteArrayView dir, QByteArrayView name, QByteArray &found)
{
    found.clear();
    if (m_notes >= 0)
        catchUp();
    Directory *directory = entry(dir);
    if (!directory) {
        const int result = add(dir, name, found);
        if (result >= 0)
            return result;
        directory = &m_directories.first();
    }
    const auto names = directory->names.constFind(foldedName(name));
    if (names != directory->names.cend())
        found = choose(*names, name);
    return 0;
}
