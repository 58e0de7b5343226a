/*
 * Reads a host directory and returns its names as a DOS program would see them, sorted and
 * filtered. The public listings go through listDirectory, which resolves the DOS path first and
 * reads the host directory only if that succeeds. File names are then filtered by matchesPattern,
 * whereas subdirectories come back unfiltered. Results are DosError numbers, with host errno
 * values translated on the way out.
 */
#include "dosfilesystem.h"

#include "doserror.h"
#include "fileoperations.h"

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
    // This also drops the "." and ".." entries.
    if (name[0] == '.')
        return false;
    for (const char *p = name; *p; ++p) {
        // Without the cast, bytes above 127 could be negative where char is signed, and accented
        // names would be dropped as control characters.
        if (std::strchr("*?\"<>|:\\", *p) || static_cast<unsigned char>(*p) < 32)
            return false;
    }
    return true;
}

bool caseBlindLess(const QString &a, const QString &b)
{
    // Names equal but for case fall back to the exact comparison, so "ABC" sorts before "abc"
    // whatever order the directory gave them in.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// Names in dir whose entry is a directory (wantDirs) or a regular file.
int listEntries(FileOperations &files, const QString &dir, bool wantDirs, QStringList &names)
{
    DIR *d = files.openDirectory(QFile::encodeName(dir).constData());
    if (!d)
        return errno;
    const int fd = ::dirfd(d);
    while (const dirent *entry = ::readdir(d)) {
        if (!isListable(entry->d_name))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        // Some file systems report no type, and a link's own type does not tell what it leads to,
        // so both are settled by st_mode. An entry whose status cannot be read is skipped.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            if (files.status(fd, entry->d_name, &st, 0) != 0)
                continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (wantDirs ? isDir : isFile)
            names.append(QFile::decodeName(entry->d_name));
    }
    files.closeDirectory(d);
    std::sort(names.begin(), names.end(), caseBlindLess);
    return 0;
}

// Matches without recursion by remembering the last star and letting it take one more character
// after each mismatch. For "ABAC" and "*AC", the A matches but B fails against C, so the star
// takes "A", then "AB", and "AC" fits the rest.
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
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

int DosFileSystem::listDirectory(const QString &dir, bool subdirectories, QStringList &names) const
{
    names.clear();
    Location where;
    QString hostPath;
    int error = resolveDirectory(dir, where, hostPath);
    if (error == DosError::None)
        error = DosError::fromErrno(listEntries(*m_files, hostPath, subdirectories, names));
    return error;
}

int DosFileSystem::listSubdirectories(const QString &dir, QStringList &names) const
{
    return listDirectory(dir, true, names);
}

int DosFileSystem::listFiles(const QString &dir, const QString &pattern, QStringList &names) const
{
    const int error = listDirectory(dir, false, names);
    // After a failed listing there is nothing to filter, since listDirectory clears names first.
    names.removeIf([&pattern](const QString &name) { return !matchesPattern(name, pattern); });
    return error;
}

bool DosFileSystem::matchesPattern(const QString &name, const QString &pattern)
{
    if (pattern.isEmpty() || wildcardMatch(name, pattern))
        return true;
    // "NAME.*" also takes a name without any extension, as DOS does.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
           wildcardMatch(name, QStringView(pattern).chopped(2));
}
