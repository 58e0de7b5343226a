/*
 * Looks up a name in a directory without regard to case, either by scanning it (scanForEntry) or
 * from cached listings that inotify events keep up to date. find first drains the waiting events
 * through catchUp and apply, then takes the listing from m_directories or has add build one, and
 * scans again before it gives a name spelled otherwise. forget drops a listing and raises
 * m_forgotten, which makes descriptors handed out earlier count as stale. The listings, the
 * inotify descriptor and the last folded name are shared without a lock, so calls on one index
 * must not overlap.
 */
#include "directoryindex.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr qsizetype MaxDirectories = 8;
constexpr qsizetype MaxNames = 200000;
// The kernel keeps one watch per inode, and a second request replaces its mask unless IN_MASK_ADD
// is set. Without that flag, watching a listed directory again as the parent of another one would
// end its IN_CREATE notes.
constexpr quint32 SelfNotes = IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD;
// Deletions of names are not asked for, so a listing may hold names that are gone; find allows for
// that.
constexpr quint32 NameNotes = IN_CREATE | IN_MOVED_TO | SelfNotes | IN_ONLYDIR;
constexpr quint32 GoneNotes = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// The form two names share when they differ only in case.
QByteArray folded(QByteArrayView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Case folding can lead from a non-ASCII name to an ASCII key: the Kelvin sign folds to a
    // plain k. Both branches must therefore give the same form for the same letters.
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
    // Byte order puts capitals first: for "readme" with "Readme" and "README" present, the result
    // is "README", as E (0x45) sorts before e (0x65).
    return candidates.isEmpty() ? QByteArray()
                                : *std::min_element(candidates.begin(), candidates.end());
}

// The errors that add passes on to its caller; after other errors it falls back to a scan.
bool isMissingOrRefused(int hostErrno)
{
    return hostErrno == ENOENT || hostErrno == ENOTDIR || hostErrno == EACCES;
}

// A file system whose other clients change directories without a note to this host.
bool changedElsewhere(const char *dir)
{
    struct statfs volume;
    // An unknown file system counts as one that gives no notes, so add scans, and the scan reports
    // whatever is wrong with the directory.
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

// The names in dir whose folded form is key.
int readCandidates(const QByteArray &dir, const QByteArray &key, QList<QByteArray> &candidates)
{
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    while (const dirent *entry = ::readdir(d)) {
        const QByteArray host(entry->d_name);
        if (folded(host) == key)
            candidates.append(host);
    }
    ::closedir(d);
    return 0;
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
    // The count includes "." and "..". E2BIG is not among the errors of isMissingOrRefused, so add
    // drops the listing and scans instead.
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
            // An exact match wins over the spellings collected so far, so they are replaced and
            // the rest of the directory need not be read.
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

DirectoryIndex::DirectoryIndex() = default;

DirectoryIndex::~DirectoryIndex()
{
    if (m_notes >= 0)
        ::close(m_notes);
}

void DirectoryIndex::forget(qsizetype i)
{
    const Directory gone = m_directories.takeAt(i);
    // The count makes all descriptors given out before stale, not just this one, because the host
    // may reuse the closed number for another file.
    ++m_forgotten;
    if (gone.fd >= 0)
        ::close(gone.fd);
    for (int watch : gone.watches) {
        // Listings with a common parent share its watch: with /a/x and /a/y listed, forgetting
        // /a/x must leave the watch on /a. The listing was taken out above, so only the others are
        // asked.
        const bool shared =
            std::any_of(m_directories.begin(), m_directories.end(),
                        [watch](const Directory &d) { return d.watches.contains(watch); });
        if (!shared)
            ::inotify_rm_watch(m_notes, watch);
    }
}

void DirectoryIndex::apply(int watch, quint32 mask, QByteArrayView name)
{
    // The kernel's queue was full and events were lost, so no listing can be relied on any more.
    if (mask & IN_Q_OVERFLOW) {
        while (!m_directories.isEmpty())
            forget(0);
        return;
    }
    // Runs from the back because forget(i) moves the later listings down by one.
    for (qsizetype i = m_directories.size() - 1; i >= 0; --i) {
        Directory &directory = m_directories[i];
        // The directory or one above it went or moved: the path names something else.
        if (mask & GoneNotes) {
            if (directory.watches.contains(watch))
                forget(i);
            continue;
        }
        // The first watch is the listing's own directory, the later ones belong to its path. A
        // name made in a parent must not enter the child's listing, while one directory listed
        // under two paths gets the name in both.
        if (directory.watches.first() != watch)
            continue;
        QList<QByteArray> &names = directory.names[foldedName(name)];
        // The name may be there already: the file was deleted and made anew, or it was made
        // between the start of the watch and the reading of the directory. foldedName has just set
        // m_lastName to this name.
        if (std::none_of(names.begin(), names.end(),
                         [name](const QByteArray &n) { return sameBytes(n, name); }))
            names.append(m_lastName);
    }
}

void DirectoryIndex::catchUp()
{
    // Aligned because the events are read in place. A longest event takes 16 + 256 = 272 bytes, so
    // at least 30 fit in one read.
    alignas(inotify_event) char notes[8192];
    for (;;) {
        const ssize_t n = ::read(m_notes, notes, sizeof notes);
        // The descriptor does not block, so an empty queue ends the loop here with EAGAIN.
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *note = reinterpret_cast<const inotify_event *>(notes + at);
            const char *name = note->len ? note->name : "";
            apply(note->wd, note->mask, QByteArrayView(name, qsizetype(std::strlen(name))));
            // len counts the zero bytes that pad the name, so it leads to the next event, while
            // the name itself ends at its first zero byte.
            at += ssize_t(sizeof(inotify_event) + note->len);
        }
        // A read that left room for a longest note took all there were.
        if (size_t(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof notes)
            return;
    }
}

// Moves the listing found to the front, which keeps the least recently used one last for add to
// drop. The pointer holds only until m_directories changes.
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
    // Before the first call m_lastName is null and would compare equal to an empty name, hence the
    // second test. The reference returned is overwritten by the next call with another name.
    if (!sameBytes(m_lastName, name) || m_lastName.isNull()) {
        m_lastName = name.toByteArray();
        m_lastKey = folded(name);
    }
    return m_lastKey;
}

bool DirectoryIndex::watch(const QByteArray &dir, QList<int> &watches)
{
    const auto add = [&](const QByteArray &path, quint32 mask) {
        const int watch = ::inotify_add_watch(m_notes, path.constData(), mask);
        // Several paths can lead to one inode and so to one watch number, which is stored once.
        if (watch >= 0 && !watches.contains(watch))
            watches.append(watch);
        return watch >= 0;
    };
    // dir must be added first, since apply takes the first watch for the listing's own. The second
    // call watches the link itself when dir is one.
    if (!add(dir, NameNotes) || !add(dir, SelfNotes | IN_DONT_FOLLOW))
        return false;
    // The path as given (its links themselves) and as resolved.
    char resolved[PATH_MAX];
    if (!::realpath(dir.constData(), resolved))
        return false;
    for (const QByteArray &path : {dir, QByteArray(resolved)}) {
        // For /home/u/data this watches /home/u and then /home, and stops at the root, which
        // cannot be moved or removed.
        for (qsizetype slash = path.lastIndexOf('/'); slash > 0;
             slash = path.lastIndexOf('/', slash - 1)) {
            if (!add(path.first(slash), SelfNotes | IN_DONT_FOLLOW) ||
                !add(path.first(slash), SelfNotes))
                return false;
        }
    }
    return true;
}

// Returns -1 when the listing now stands first in m_directories, else an errno value (0 = fine)
// that is the final answer, with found already set.
int DirectoryIndex::add(QByteArrayView dir, QByteArrayView name, QByteArray &found)
{
    const QByteArray path = dir.isEmpty() ? QByteArray("/") : dir.toByteArray();
    // The notes are asked for at the first directory: a user has few of them to give.
    if (m_notes == -1)
        m_notes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notes < 0) {
        // Recorded as -2 so that later searches scan at once and do not ask for inotify again.
        m_notes = -2;
        return scanForEntry(dir.toByteArray(), name.toByteArray(), found);
    }
    if (changedElsewhere(path.constData()))
        return scanForEntry(dir.toByteArray(), name.toByteArray(), found);
    if (m_directories.size() >= MaxDirectories)
        forget(m_directories.size() - 1);
    // Watched before it is opened and read, so that no change falls between.
    Directory directory{dir.toByteArray(), -1, {}, {}};
    const int watchError = watch(path, directory.watches) ? 0 : errno;
    if (watchError == 0)
        directory.fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Put in the list before the errors are looked at, so that forget(0) can release the watches
    // and the descriptor of a listing that failed halfway.
    m_directories.prepend(directory);
    const int error = watchError != 0 ? watchError
                      : directory.fd < 0
                          ? errno
                          : readNames(m_directories.first().path, m_directories.first().names);
    if (error != 0) {
        forget(0);
        // A directory that is missing or may not be read is the caller's to report.
        if (isMissingOrRefused(error))
            return error;
        return scanForEntry(dir.toByteArray(), name.toByteArray(), found);
    }
    return -1;
}

int DirectoryIndex::find(QByteArrayView dir, QByteArrayView name, QByteArray &found, Descriptor &at)
{
    found.clear();
    at = {};
    // Must come before entry, because applying the events may drop the very listing that is
    // wanted.
    if (m_notes >= 0)
        catchUp();
    Directory *directory = entry(dir);
    if (!directory) {
        const int result = add(dir, name, found);
        if (result >= 0)
            return result;
        directory = &m_directories.first();
    }
    // Taken after add, which may forget a listing and so raise m_forgotten.
    at = {directory->fd, m_forgotten};
    const auto names = directory->names.find(foldedName(name));
    if (names == directory->names.end())
        return 0;
    // Only names made are noted, so one spelled otherwise may have gone since: a scan
    // tells. The exact name needs none, as the exclusive create finds it.
    const bool otherSpelling = std::any_of(
        names->begin(), names->end(), [name](const QByteArray &n) { return !sameBytes(n, name); });
    if (!otherSpelling)
        return 0;
    QList<QByteArray> candidates;
    // m_lastKey still holds the folded form of name from the lookup above. The scan's result
    // replaces the listed spellings, so names that are gone drop out.
    const int error = readCandidates(directory->path, m_lastKey, candidates);
    *names = candidates;
    found = choose(candidates, name);
    return error;
}
