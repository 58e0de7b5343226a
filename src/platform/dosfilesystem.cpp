/*
 * Maps DOS paths on a list of drives to host paths and carries out directory, listing and
 * whole-file operations on them. locate splits a path into a drive and its parts without touching
 * the disk, checkAccess applies the drive's flags, and matchExisting or matchForCreate then finds
 * the host spelling, preferring the typed one to a match that ignores case. The lasting state is
 * the drive list, the current drive and one current directory per drive, held in m_currentDirs
 * under the same index as in m_drives. The file helpers at the top return errno values, which the
 * methods turn into DosError codes.
 */
#include "dosfilesystem.h"

#include "doserror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QChar Backslash = QLatin1Char('\\');
constexpr QChar Slash = QLatin1Char('/');

// Characters DOS refuses in a name; "/" too, because the host would take it as a separator.
bool isBadName(const QString &name)
{
    // A ":" is bad anywhere in a part, since locate has already cut off the one after the drive
    // letter.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 32 || u == '*' || u == '?' || u == '"' || u == '<' || u == '>' || u == '|' ||
            u == '/' || u == ':')
            return true;
    }
    return false;
}

// A host name that no DOS path can address is left out of listings, as are hidden names.
bool isListable(const char *name)
{
    if (name[0] == '.')
        return false;
    for (const char *p = name; *p; ++p) {
        // A host name "a\b" would be split by locate into two parts, so listing it would offer a
        // path that leads elsewhere.
        if (std::strchr("*?\"<>|:\\", *p) || static_cast<unsigned char>(*p) < 32)
            return false;
    }
    return true;
}

QString joined(const QString &dir, const QString &name)
{
    // The root "/" already ends with the separator; any other directory needs one.
    return dir.endsWith(Slash) ? dir + name : dir + Slash + name;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

bool equalsAsciiNoCase(const char *a, const QByteArray &b)
{
    // a ends at its NUL and b at its size. The test for 0 keeps the loop from running past a
    // shorter a, and the last line refuses a longer one, such as "READMES" for "readme".
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        if (x == 0)
            return false;
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return a[n] == 0;
}

// The entry of dir called name without regard to case: the exact name when present, else the
// case-insensitive match that sorts first. found stays empty when there is none. Returns errno.
int findEntry(const QString &dir, const QString &name, QString &found)
{
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return errno;
    const QByteArray exact = QFile::encodeName(name);
    // An ASCII name can be compared byte by byte, which saves decoding each entry of the
    // directory.
    const bool ascii = isAscii(name);
    QByteArray best;
    while (const dirent *entry = ::readdir(d)) {
        const char *n = entry->d_name;
        if (std::strcmp(n, exact.constData()) == 0) {
            best = exact;
            break;
        }
        const bool match = ascii ? equalsAsciiNoCase(n, exact)
                                 : QString::compare(QFile::decodeName(n), name,
                                                    Qt::CaseInsensitive) == 0;
        // readdir promises no order, so the smallest name in byte order is kept to make the choice
        // repeatable. With "Readme" and "README" present, "readme" finds "README", as "E" (0x45)
        // sorts before "e" (0x65).
        if (match && (best.isEmpty() || std::strcmp(n, best.constData()) < 0))
            best = n;
    }
    ::closedir(d);
    found = best.isEmpty() ? QString() : QFile::decodeName(best);
    return 0;
}

bool isBlankLess(const QString &a, const QString &b)
{
    // Names that differ only in case are ordered by their code units, so they do not change places
    // from one listing to the next.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// Names in dir whose entry is a directory (wantDirs) or a regular file (otherwise).
int listEntries(const QString &dir, bool wantDirs, QStringList &names)
{
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return errno;
    const int fd = ::dirfd(d);
    while (const dirent *entry = ::readdir(d)) {
        if (!isListable(entry->d_name))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        // The type in the entry spares a status call, except where the file system gives none or
        // the entry is a link. The call follows the link: one to a directory is listed as a
        // directory, and one that leads nowhere is skipped.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            if (::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (wantDirs ? isDir : isFile)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(d);
    // Sorts the whole list, including what it held before; the callers pass it empty.
    std::sort(names.begin(), names.end(), isBlankLess);
    return 0;
}

int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 6 of 10 are taken, the next turn offers the
        // remaining 4.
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

int readAll(int fd, QByteArray &data)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // A size of 0 is not trusted, as files under /proc report it and still have contents; such a
    // file is read until read gives 0.
    const qsizetype expected = qsizetype(st.st_size);
    qsizetype capacity = expected > 0 ? expected : 4096;
    data.resize(capacity);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, data.data() + got, size_t(capacity - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        got += n;
        // Having the expected number of bytes ends the reading without one more call. A file that
        // has shrunk ends earlier, with n at 0.
        if (n == 0 || got == expected)
            break;
        // Reached only when the size was given as 0, since otherwise capacity equals expected and
        // the loop has ended. The buffer grows from 4096 to 8192, 16384 and so on.
        if (got == capacity) {
            capacity *= 2;
            data.resize(capacity);
        }
    }
    // Cuts off the part of the buffer that was never filled.
    data.resize(got);
    return 0;
}

bool isMissing(int hostErrno)
{
    return hostErrno == ENOENT || hostErrno == ENOTDIR;
}

} // namespace

DosFileSystem::DosFileSystem(QList<Drive> drives, QChar currentDrive)
    : m_drives(std::move(drives)), m_currentDrive(currentDrive.toUpper())
{
    for (Drive &d : m_drives) {
        d.letter = d.letter.toUpper();
        d.root = QDir::cleanPath(QFileInfo(d.root).absoluteFilePath());
    }
    // One entry for each drive under the same index; an empty one is the root.
    m_currentDirs.resize(m_drives.size());
    // An unknown current drive gives way to the first one. With no drives at all it stays, and
    // locate then returns DeviceUnavailable.
    if (driveIndex(m_currentDrive) < 0 && !m_drives.isEmpty())
        m_currentDrive = m_drives.first().letter;
}

const Drive *DosFileSystem::drive(QChar letter) const
{
    const int i = driveIndex(letter);
    // The pointer leads into m_drives and holds only as long as that list is not changed.
    return i < 0 ? nullptr : &m_drives.at(i);
}

int DosFileSystem::driveIndex(QChar letter) const
{
    const QChar upper = letter.toUpper();
    // If a letter occurs twice, the first drive with it wins.
    for (int i = 0; i < m_drives.size(); ++i) {
        if (m_drives.at(i).letter == upper)
            return i;
    }
    return -1;
}

void DosFileSystem::setDriveFlags(QChar letter, bool readOnly, bool notReady)
{
    const int i = driveIndex(letter);
    if (i < 0)
        return;
    // checkAccess reads the flags at each operation, so a change counts from the next one on.
    m_drives[i].readOnly = readOnly;
    m_drives[i].notReady = notReady;
}

int DosFileSystem::locate(const QString &path, Location &where) const
{
    if (path.isEmpty())
        return DosError::BadFileName;
    where.drive = driveIndex(m_currentDrive);
    QStringView rest(path);
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) {
        where.drive = driveIndex(path.at(0));
        // Only the drive is cut off, so what follows may still be relative. If GAMES is the
        // current directory of D, "D:FOO" gives GAMES and FOO, while "D:\FOO" gives FOO alone.
        rest = rest.mid(2);
    }
    if (where.drive < 0)
        return DosError::DeviceUnavailable;
    if (rest.startsWith(Backslash))
        where.parts.clear();
    else
        where.parts = m_currentDirs.at(where.drive);
    // Empty parts are skipped, so doubled and trailing backslashes do not matter.
    for (QStringView part : rest.tokenize(Backslash, Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // At the root ".." has nothing to remove and stays there, so no path climbs above the
            // drive's root by it.
            if (!where.parts.isEmpty())
                where.parts.removeLast();
            continue;
        }
        const QString name = part.toString();
        if (isBadName(name))
            return DosError::BadFileName;
        where.parts.append(name);
    }
    return DosError::None;
}

int DosFileSystem::checkAccess(const Location &where, bool writing) const
{
    // where must come from a successful locate, as its drive is used as an index unchecked.
    // DiskNotReady goes before the read-only error and applies to reading as well.
    const Drive &d = m_drives.at(where.drive);
    if (d.notReady)
        return DosError::DiskNotReady;
    if (writing && d.readOnly)
        return DosError::PathFileAccess;
    return DosError::None;
}

QString DosFileSystem::hostPathOf(const Location &where) const
{
    // Joins the parts as they stand, without asking whether the host has them.
    QString path = m_drives.at(where.drive).root;
    for (const QString &part : where.parts)
        path = joined(path, part);
    return path;
}

int DosFileSystem::matchExisting(Location &where, QString &hostPath, bool *isDir) const
{
    struct stat st;
    // The path as typed is tried whole, which settles the common case with one call and leaves
    // where unchanged.
    hostPath = hostPathOf(where);
    if (::stat(QFile::encodeName(hostPath).constData(), &st) == 0) {
        if (isDir)
            *isDir = S_ISDIR(st.st_mode);
        return DosError::None;
    }
    // Another error, such as a refused permission, is not a matter of spelling, so a search would
    // not help.
    if (!isMissing(errno))
        return DosError::fromErrno(errno);

    QString current = m_drives.at(where.drive).root;
    // Walks down from the root and corrects one part at a time. For "A\B" with "a/B" on the host,
    // "A" is missing and replaced by "a", then "B" is found as typed. The corrections go into
    // where.parts, from which changeDirectory keeps the host spelling.
    for (qsizetype i = 0; i < where.parts.size(); ++i) {
        const bool last = i == where.parts.size() - 1;
        // DOS tells a missing file from a missing directory on the way to it, so the code depends
        // on the position of the part.
        const int missing = last ? DosError::FileNotFound : DosError::PathNotFound;
        QString next = joined(current, where.parts.at(i));
        if (::stat(QFile::encodeName(next).constData(), &st) != 0) {
            if (!isMissing(errno))
                return DosError::fromErrno(errno);
            QString found;
            const int error = findEntry(current, where.parts.at(i), found);
            if (error != 0)
                return isMissing(error) ? DosError::PathNotFound : DosError::fromErrno(error);
            if (found.isEmpty())
                return missing;
            where.parts[i] = found;
            next = joined(current, found);
            // The entry is there, but a link that leads nowhere still counts as missing.
            if (::stat(QFile::encodeName(next).constData(), &st) != 0)
                return isMissing(errno) ? missing : DosError::fromErrno(errno);
        }
        // A file in the middle of a path cannot be entered.
        if (!last && !S_ISDIR(st.st_mode))
            return DosError::PathNotFound;
        current = next;
    }
    hostPath = current;
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return DosError::None;
}

int DosFileSystem::matchForCreate(const Location &where, QString &hostPath) const
{
    // The root of a drive has no name that could be created.
    if (where.parts.isEmpty())
        return DosError::PathFileAccess;
    // Works on a copy, so that the caller's where keeps the typed spelling.
    Location parent = where;
    const QString name = parent.parts.takeLast();
    QString dir = hostPathOf(parent);
    QString found;
    int error = findEntry(dir, name, found);
    // The parent does not exist as typed. matchExisting looks for its other spelling and puts it
    // into dir, and the name is then searched there.
    if (isMissing(error)) {
        bool isDir = false;
        const int dosError = matchExisting(parent, dir, &isDir);
        // matchExisting gives FileNotFound for the last part of what it is asked, but here that
        // part is a directory of the longer path.
        if (dosError == DosError::FileNotFound || (dosError == DosError::None && !isDir))
            return DosError::PathNotFound;
        if (dosError != DosError::None)
            return dosError;
        error = findEntry(dir, name, found);
    }
    // A directory that may be written but not listed: the name as given.
    if (error != 0 && error != EACCES)
        return isMissing(error) ? DosError::PathNotFound : DosError::fromErrno(error);
    // An entry that differs only in case lends its spelling, so that the caller writes to that
    // file and does not make a second one beside it.
    hostPath = joined(dir, found.isEmpty() ? name : found);
    return DosError::None;
}

int DosFileSystem::resolveDirectory(const QString &path, Location &where, QString &hostPath) const
{
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, false);
    bool isDir = false;
    if (error == DosError::None)
        error = matchExisting(where, hostPath, &isDir);
    // To a caller that wants a directory, a missing last part and a file in its place are the same
    // error.
    if (error == DosError::FileNotFound || (error == DosError::None && !isDir))
        return DosError::PathNotFound;
    return error;
}

void DosFileSystem::followCurrentDirectory()
{
    const int i = driveIndex(m_currentDrive);
    if (i < 0)
        return;
    Location here{i, m_currentDirs.at(i)};
    // Moves the process itself, so that relative host paths follow the DOS directory. If the
    // directory has gone meanwhile, the drive falls back to its root and the remembered parts are
    // cleared to match.
    if (!QDir::setCurrent(hostPathOf(here))) {
        m_currentDirs[i].clear();
        QDir::setCurrent(m_drives.at(i).root);
    }
}

int DosFileSystem::changeDrive(const QString &drive)
{
    if (drive.isEmpty())
        return DosError::DeviceUnavailable;
    // Only the first character counts, so "D" and "D:" do the same.
    const int i = driveIndex(drive.at(0));
    if (i < 0)
        return DosError::DeviceUnavailable;
    if (m_drives.at(i).notReady)
        return DosError::DiskNotReady;
    m_currentDrive = m_drives.at(i).letter;
    // Called after m_currentDrive is set, because it goes by that drive.
    followCurrentDirectory();
    return DosError::None;
}

int DosFileSystem::changeDirectory(const QString &path)
{
    Location where;
    QString hostPath;
    const int error = resolveDirectory(path, where, hostPath);
    if (error != DosError::None)
        return error;
    // Each drive keeps its own directory. The process moves only if the drive is the current one;
    // for another, the new directory takes effect when changeDrive selects it.
    m_currentDirs[where.drive] = where.parts;
    if (m_drives.at(where.drive).letter == m_currentDrive)
        followCurrentDirectory();
    return DosError::None;
}

QString DosFileSystem::currentDirectory(QChar drive) const
{
    // A null letter asks for the current drive. The root comes out as "C:\", a directory below it
    // as "C:\GAMES" without a final backslash.
    const int i = driveIndex(drive.isNull() ? m_currentDrive : drive);
    if (i < 0)
        return QString();
    return QString(m_drives.at(i).letter) + QStringLiteral(":\\") +
           m_currentDirs.at(i).join(Backslash);
}

int DosFileSystem::resolveExisting(const QString &path, QString &hostPath) const
{
    Location where;
    // Each step runs only if the one before gave no error, so the first error is the one returned,
    // and hostPath is meaningful only with None.
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, false);
    if (error == DosError::None)
        error = matchExisting(where, hostPath);
    return error;
}

int DosFileSystem::resolveForCreate(const QString &path, QString &hostPath) const
{
    Location where;
    int error = locate(path, where);
    // Asks for write access, so a read-only drive is refused here, before the host is searched.
    if (error == DosError::None)
        error = checkAccess(where, true);
    if (error == DosError::None)
        error = matchForCreate(where, hostPath);
    return error;
}

QString DosFileSystem::toDosPath(const QString &hostPath) const
{
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const Drive *best = nullptr;
    for (const Drive &d : m_drives) {
        // The separator is part of the prefix, so that "/home/u2" is not taken to lie inside
        // "/home/u".
        const bool inside = path == d.root || d.root == QLatin1String("/") ||
                            path.startsWith(d.root + Slash);
        if (inside && (!best || d.root.size() > best->root.size()))
            best = &d;
    }
    if (!best)
        return QString();
    QString rest = path.mid(best->root.size());
    // Cutting off the root "/" takes the separator with it; after any other root it is still
    // there.
    if (rest.startsWith(Slash))
        rest.remove(0, 1);
    rest.replace(Slash, Backslash);
    return QString(best->letter) + QStringLiteral(":\\") + rest;
}

bool DosFileSystem::isDirectory(const QString &path) const
{
    Location where;
    QString hostPath;
    return resolveDirectory(path, where, hostPath) == DosError::None;
}

bool DosFileSystem::fileExists(const QString &path) const
{
    Location where;
    QString hostPath;
    bool isDir = true;
    if (locate(path, where) != DosError::None || checkAccess(where, false) != DosError::None)
        return false;
    // A directory is no file, and every error, even a drive that is not ready, also gives false.
    return matchExisting(where, hostPath, &isDir) == DosError::None && !isDir;
}

int DosFileSystem::deleteFile(const QString &path)
{
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, true);
    if (error != DosError::None)
        return error;
    // Deletes the name as typed if it exists; only a missing one is searched for by another
    // spelling.
    QString hostPath = hostPathOf(where);
    if (::unlink(QFile::encodeName(hostPath).constData()) == 0)
        return DosError::None;
    if (!isMissing(errno))
        return DosError::fromErrno(errno);
    error = matchExisting(where, hostPath);
    if (error != DosError::None)
        return error;
    if (::unlink(QFile::encodeName(hostPath).constData()) != 0)
        return DosError::fromErrno(errno);
    return DosError::None;
}

int DosFileSystem::listSubdirectories(const QString &dir, QStringList &names) const
{
    names.clear();
    Location where;
    QString hostPath;
    int error = resolveDirectory(dir, where, hostPath);
    if (error == DosError::None)
        error = DosError::fromErrno(listEntries(hostPath, true, names));
    return error;
}

int DosFileSystem::listFiles(const QString &dir, const QString &pattern, QStringList &names) const
{
    names.clear();
    Location where;
    QString hostPath;
    int error = resolveDirectory(dir, where, hostPath);
    if (error == DosError::None)
        error = DosError::fromErrno(listEntries(hostPath, false, names));
    // Runs after an error too, which does no harm, as names then has nothing from the directory.
    names.removeIf([&pattern](const QString &name) { return !matchesPattern(name, pattern); });
    return error;
}

namespace {
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    // The latest "*" and the place in name where its match ends. Only this one is ever retried,
    // which is enough because a later "*" can take up whatever an earlier one leaves.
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
            // Lets the "*" take one more character and tries again after it. For "ABAB" and "*AB"
            // the first "AB" matches but leaves "AB" over, so the star grows to one and then two
            // characters and the second "AB" fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // At the end of the name, remaining stars may stand for nothing; anything else left in the
    // pattern is a mismatch.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}
} // namespace

bool DosFileSystem::matchesPattern(const QString &name, const QString &pattern)
{
    // An empty pattern selects everything.
    if (pattern.isEmpty())
        return true;
    if (wildcardMatch(name, pattern))
        return true;
    // "NAME.*" also takes a name without any extension, as DOS does.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
           wildcardMatch(name, QStringView(pattern).chopped(2));
}

int DosFileSystem::readFile(const QString &path, QByteArray &data) const
{
    data.clear();
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, false);
    if (error != DosError::None)
        return error;
    QString hostPath = hostPathOf(where);
    int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    // Only a missing file is worth a search by other spelling; other errors are reported as they
    // are.
    if (fd < 0 && isMissing(errno)) {
        error = matchExisting(where, hostPath);
        if (error != DosError::None)
            return error;
        fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return DosError::fromErrno(errno);
    const int hostError = readAll(fd, data);
    ::close(fd);
    // A failed read leaves no partial contents for the caller.
    if (hostError != 0)
        data.clear();
    return DosError::fromErrno(hostError);
}

int DosFileSystem::writeFileAtomically(const QString &path, const QByteArray &data)
{
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, true);
    QString target;
    if (error == DosError::None)
        error = matchForCreate(where, target);
    if (error != DosError::None)
        return error;

    // The temporary file is made beside the target because rename works only within one file
    // system. Until the rename the target keeps its old contents, and after it the name leads to
    // the complete new file.
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old;
    const bool hadOld = ::stat(targetName.constData(), &old) == 0;
    static unsigned counter = 0;
    QByteArray tempName;
    int fd = -1;
    // The name may be taken, for instance by a file left from an earlier process with the same
    // number. The next counter value is then tried, up to 100 times; any other error ends the
    // attempts at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = targetName + ".~" + QByteArray::number(::getpid()) + '-' +
                   QByteArray::number(++counter);
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return DosError::fromErrno(errno);

    int hostError = writeAll(fd, data);
    // The new file was made with the user's umask, so the permission bits of the replaced file are
    // set on it; the mask 07777 leaves out the file type.
    if (hostError == 0 && hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        hostError = errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // a file without its contents.
    if (hostError == 0 && ::fsync(fd) != 0)
        hostError = errno;
    // Closed whatever happened before, but its error counts only when it is the first.
    if (::close(fd) != 0 && hostError == 0)
        hostError = errno;
    if (hostError == 0 && ::rename(tempName.constData(), targetName.constData()) != 0)
        hostError = errno;
    // The rename is the last step, so after an error only the temporary file has to go.
    if (hostError != 0)
        ::unlink(tempName.constData());
    return DosError::fromErrno(hostError);
}

int DosFileSystem::createFile(const QString &path, const QByteArray &data)
{
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where, true);
    QString hostPath;
    if (error == DosError::None)
        error = matchForCreate(where, hostPath);
    if (error != DosError::None)
        return error;
    // Writes in place: an existing file is emptied at the open and keeps its mode, so its old
    // contents are gone even if the write fails. writeFileAtomically keeps them until the new ones
    // are complete.
    const int fd = ::open(QFile::encodeName(hostPath).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return DosError::fromErrno(errno);
    int hostError = writeAll(fd, data);
    // The close can be the first to report a failed write.
    if (::close(fd) != 0 && hostError == 0)
        hostError = errno;
    return DosError::fromErrno(hostError);
}
