/*
 * Lists a folder of the DOS view and gives a mark that tells whether its listing still holds. Both
 * kinds of listing pass through listDirectory, which resolves the DOS path and has listEntries
 * read the host folder, filter its entries by kind and pattern, and sort them. The helpers report
 * errno-style values, which listDirectory turns into DOS errors. directoryVersion resolves the
 * path the same way but reads a stamp instead of the entries.
 */
#include "platform/dos/dosfilesystem.h"

#include "platform/dos/directoryindex.h"
#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Hidden names, and names no DOS path can address, are left out of listings.
bool isListable(const char *name)
{
    if (name[0] == '.')
        return false;
    for (const char *p = name; *p; ++p) {
        // The cast matters where char is signed: the bytes of a UTF-8 name from 128 up would be
        // negative there and count as control characters.
        if (std::strchr("*?\"<>|:\\", *p) || static_cast<unsigned char>(*p) < 32)
            return false;
    }
    return true;
}

// Sorted by name without regard to case, ties by their own order: each name's folded form
// is made once, not at every comparison.
void sortCaseBlind(QStringList &names)
{
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (QString &name : names)
        keyed.append({name.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

// Names in dir whose entry is a directory (wantDirs) or a regular file, matching pattern.
int listEntries(FileOperations &files, const QString &dir, bool wantDirs, const QString &pattern,
                QStringList &names)
{
    DIR *d = files.openDirectory(QFile::encodeName(dir).constData());
    if (!d)
        return errno;
    // The descriptor belongs to d and ends with closeDirectory, so it must not be closed by
    // itself.
    const int fd = ::dirfd(d);
    int readError = 0;
    const dirent *entry = nullptr;
    // A null entry with 0 is the end of the folder; a nonzero result is a failure, kept in
    // readError past the close.
    while ((readError = files.readDirectory(d, entry)) == 0 && entry) {
        if (!isListable(entry->d_name))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        // Some file systems give no type, and a link's own type says nothing of its target. The
        // status call follows links, so a link to a directory lists as a directory and a dangling
        // one is skipped.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            if (files.status(fd, entry->d_name, &st, 0) != 0)
                continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (!(wantDirs ? isDir : isFile))
            continue;
        QString name = QFile::decodeName(entry->d_name);
        if (DosFileSystem::matchesPattern(name, pattern))
            names.append(std::move(name));
    }
    files.closeDirectory(d);
    if (readError != 0) {
        // Read in part: no listing rather than a short one, and the lists keep theirs.
        names.clear();
        return UnreadFolder;
    }
    sortCaseBlind(names);
    return 0;
}

// Matches greedily, remembering the last "*" and where its run ends. For "ABAC" against "*AC", "A"
// matches, "B" fails against "C", so the star takes one character more until "AC" fits at index 2.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern.at(p) == QLatin1Char('?') ||
                    pattern.at(p).toCaseFolded() == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // Going back to the last star is enough: earlier ones already matched as little as
            // they could.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "A*" takes "A"; a "?" left over needs a character, so "A?"
    // does not.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

int DosFileSystem::listDirectory(const QString &dir, bool subdirectories, QStringList &names,
                                 const QString &pattern) const
{
    // Cleared first, so that a path that fails to resolve leaves no names from an earlier call.
    names.clear();
    Location where;
    QString hostPath;
    int error = resolveDirectory(dir, where, hostPath);
    if (error == DosError::None)
        error =
            DosError::fromErrno(listEntries(*m_files, hostPath, subdirectories, pattern, names));
    return error;
}

// An empty result means unknown, so two empty marks must not be taken as equal. The space after
// each field keeps 1, 23 apart from 12, 3.
QByteArray DosFileSystem::directoryVersion(const QString &dir) const
{
    Location where;
    QString hostPath;
    DirectoryStamp stamp;
    if (resolveDirectory(dir, where, hostPath) != DosError::None ||
        directoryStamp(*m_files, -1, QFile::encodeName(hostPath).constData(), stamp) != 0 ||
        !stamp.settled)
        return QByteArray();
    QByteArray version;
    for (qint64 field : {qint64(stamp.device), qint64(stamp.inode), qint64(stamp.size),
                         qint64(stamp.modified.tv_sec), qint64(stamp.modified.tv_nsec),
                         qint64(stamp.changed.tv_sec), qint64(stamp.changed.tv_nsec)})
        version += QByteArray::number(field) + ' ';
    return version;
}

int DosFileSystem::listSubdirectories(const QString &dir, QStringList &names) const
{
    return listDirectory(dir, true, names);
}

int DosFileSystem::listFiles(const QString &dir, const QString &pattern, QStringList &names) const
{
    return listDirectory(dir, false, names, pattern);
}

// An empty pattern takes every name, which listSubdirectories relies on. "README" fails "README.*"
// for want of a dot, then matches with the last two characters cut off; "*.*" becomes "*" in the
// same way.
bool DosFileSystem::matchesPattern(const QString &name, const QString &pattern)
{
    if (pattern.isEmpty() || wildcardMatch(name, pattern))
        return true;
    // "NAME.*" also takes a name without any extension, as DOS does.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
           wildcardMatch(name, QStringView(pattern).chopped(2));
}

// Asks nothing of the host, so a drive flagged not ready is named too.
QList<FolderListing::DriveName> DosFileSystem::driveNames() const
{
    QList<DriveName> names;
    for (const Drive &d : m_drives)
        names.append({d.letter, d.label});
    return names;
}
