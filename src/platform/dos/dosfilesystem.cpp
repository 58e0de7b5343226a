/*
 * Maps DOS paths with drive letters onto host directories, one root per drive, without regard to
 * case. literalHostPath builds the host path straight from the text with no host call; the other
 * route splits the path with locate, checks the drive's flags and lets matchExisting or
 * matchForCreate find the real spelling. Both start from the drive's current directory, held
 * twice, as parts in m_currentDirs and as bytes in m_hostDirs, and setCurrentParts changes the two
 * together. The last literal result is remembered, so a change of current drive or directory must
 * drop it.
 */
#include "dosfilesystem.h"

#include "platform/dos/directoryindex.h"
#include "platform/dos/doserror.h"
#include "platform/dos/fileoperations.h"
#include "platform/dos/hostname.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr QChar Backslash = QLatin1Char('\\');
constexpr QChar Slash = QLatin1Char('/');

// Characters DOS refuses in a name; "/" too, because the host would take it as a separator.
bool isBadName(QStringView name)
{
    // The backslash needs no test, since callers split the path at it first. They also take off
    // the drive's colon, so a colon met here is out of place.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 32 || u == '*' || u == '?' || u == '"' || u == '<' || u == '>' || u == '|' ||
            u == '/' || u == ':')
            return true;
    }
    return false;
}

QString joined(const QString &dir, const QString &name)
{
    return dir.endsWith(Slash) ? dir + name : dir + Slash + name;
}

bool isMissing(int hostErrno)
{
    return hostErrno == ENOENT || hostErrno == ENOTDIR;
}

// path made absolute against the working directory, and cleaned.
QString absolutePath(FileOperations &files, const QString &path)
{
    if (path.startsWith(Slash))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QFile::decodeName(files.currentDirectory()) + Slash + path);
}

} // namespace

// A drive has the same index in m_drives, m_hostRoots, m_hostDirs and m_currentDirs, so these must
// keep one order and length. files is kept by address and must outlive this object.
DosFileSystem::DosFileSystem(QList<Drive> drives, QChar currentDrive, FileOperations &files)
    : m_drives(std::move(drives)), m_currentDrive(currentDrive.toUpper()), m_files(&files)
{
    m_index = std::make_shared<DirectoryIndex>(files);
    for (Drive &d : m_drives) {
        d.letter = d.letter.toUpper();
        d.root = absolutePath(files, d.root);
        // A root of "/" is stored as empty bytes, so that appending a slash and a name gives
        // /A.TXT and not //A.TXT.
        m_hostRoots.append(d.root == QLatin1String("/") ? QByteArray() : QFile::encodeName(d.root));
    }
    m_hostDirs = m_hostRoots;
    m_currentDirs.resize(m_drives.size());
    if (driveIndex(m_currentDrive) < 0 && !m_drives.isEmpty())
        m_currentDrive = m_drives.first().letter;
}

const Drive *DosFileSystem::drive(QChar letter) const
{
    const int i = driveIndex(letter);
    return i < 0 ? nullptr : &m_drives.at(i);
}

int DosFileSystem::driveIndex(QChar letter) const
{
    char16_t upper = letter.unicode();
    if (upper >= 'a' && upper <= 'z')
        upper = char16_t(upper - ('a' - 'A'));
    for (int i = 0; i < m_drives.size(); ++i) {
        if (m_drives.at(i).letter.unicode() == upper)
            return i;
    }
    return -1;
}

void DosFileSystem::setDriveFlags(QChar letter, bool readOnly, bool notReady)
{
    const int i = driveIndex(letter);
    if (i < 0)
        return;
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
        rest = rest.mid(2);
    }
    if (where.drive < 0)
        return DosError::DeviceUnavailable;
    if (rest.startsWith(Backslash))
        where.parts.clear();
    else
        where.parts = m_currentDirs.at(where.drive);
    for (QStringView part : rest.tokenize(Backslash, Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        // At the drive's root ".." changes nothing, so the parts never lead above it. With C at
        // GAMES\OLD, "C:..\A.TXT" gives the parts GAMES and A.TXT.
        if (part == u"..") {
            if (!where.parts.isEmpty())
                where.parts.removeLast();
            continue;
        }
        if (isBadName(part))
            return DosError::BadFileName;
        where.parts.append(part.toString());
    }
    return DosError::None;
}

int DosFileSystem::literalHostPath(const QString &path, int &drive, QByteArray &host,
                                   qsizetype &nameAt) const
{
    if (path.isEmpty())
        return DosError::BadFileName;
    // The remembered result holds only the translation; whether the drive is ready or writable is
    // left to the caller, so setDriveFlags need not drop it.
    if (path == m_lastLiteral.path) {
        drive = m_lastLiteral.drive;
        host = m_lastLiteral.host;
        nameAt = m_lastLiteral.nameAt;
        return DosError::None;
    }
    QStringView rest(path);
    drive = driveIndex(m_currentDrive);
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':')) {
        drive = driveIndex(rest.at(0));
        rest = rest.mid(2);
    }
    if (drive < 0)
        return DosError::DeviceUnavailable;
    const QByteArray &root = m_hostRoots.at(drive);
    const QByteArray &base = rest.startsWith(Backslash) ? root : m_hostDirs.at(drive);
    host.clear();
    // A UTF-16 unit takes at most 3 bytes in UTF-8; the 1 is for the slash put before the first
    // name of a relative path.
    host.reserve(base.size() + 3 * rest.size() + 1);
    host.append(base);
    nameAt = -1;
    for (QStringView part : rest.tokenize(Backslash, Qt::SkipEmptyParts)) {
        if (part == u"." || part == u"..") {
            // The size test keeps the path from being cut above the drive's root. With root /dos
            // and current directory /dos/GAMES, "..\A.TXT" is first cut to /dos and then becomes
            // /dos/A.TXT with nameAt 5.
            if (part == u".." && host.size() > root.size())
                host.truncate(host.lastIndexOf('/'));
            // After "." or ".." the path ends in no name of its own, so nameAt stays -1 unless a
            // name follows.
            nameAt = -1;
            continue;
        }
        if (isBadName(part))
            return DosError::BadFileName;
        host += '/';
        nameAt = host.size();
        const bool ascii =
            std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            host.resize(nameAt + part.size());
            char *out = host.data() + nameAt;
            for (QChar c : part)
                *out++ = char(c.unicode());
        } else {
            host += part.toUtf8();
        }
    }
    m_lastLiteral = {path, host, drive, nameAt};
    return DosError::None;
}

int DosFileSystem::checkAccess(int drive, bool writing) const
{
    const Drive &d = m_drives.at(drive);
    if (d.notReady)
        return DosError::DiskNotReady;
    if (writing && d.readOnly)
        return DosError::PathFileAccess;
    return DosError::None;
}

QString DosFileSystem::hostPathOf(const Location &where) const
{
    QString path = m_drives.at(where.drive).root;
    for (const QString &part : where.parts)
        path = joined(path, part);
    return path;
}

int DosFileSystem::matchExisting(Location &where, QString &hostPath, bool *isDir) const
{
    struct stat st;
    hostPath = hostPathOf(where);
    // The whole path is tried as spelt first, so a path in the host's own spelling costs one
    // status query and leaves where unchanged.
    if (m_files->status(AT_FDCWD, QFile::encodeName(hostPath).constData(), &st, 0) == 0) {
        if (isDir)
            *isDir = S_ISDIR(st.st_mode);
        return DosError::None;
    }
    if (!isMissing(errno))
        return DosError::fromErrno(errno);

    // Walks down from the root one part at a time and replaces in where the parts spelt
    // differently. With /dos/Games/A.TXT on the host, games\a.txt turns into Games and A.TXT. A
    // missing last part gives 53, a missing one before it 76.
    QString current = m_drives.at(where.drive).root;
    for (qsizetype i = 0; i < where.parts.size(); ++i) {
        const bool last = i == where.parts.size() - 1;
        const int missing = last ? DosError::FileNotFound : DosError::PathNotFound;
        QString next = joined(current, where.parts.at(i));
        if (m_files->status(AT_FDCWD, QFile::encodeName(next).constData(), &st, 0) != 0) {
            if (!isMissing(errno))
                return DosError::fromErrno(errno);
            QByteArray found;
            const int error = m_index->find(QFile::encodeName(current),
                                            QFile::encodeName(where.parts.at(i)), found);
            if (error != 0)
                return isMissing(error) ? DosError::PathNotFound : DosError::fromErrno(error);
            if (found.isEmpty())
                return missing;
            where.parts[i] = QFile::decodeName(found);
            next = joined(current, where.parts.at(i));
            // The index also finds a link whose target is gone, and an entry can vanish after the
            // search; both count as missing.
            if (m_files->status(AT_FDCWD, QFile::encodeName(next).constData(), &st, 0) != 0)
                return isMissing(errno) ? missing : DosError::fromErrno(errno);
        }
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
    if (where.parts.isEmpty())
        return DosError::PathFileAccess;
    Location parent = where;
    const QString name = parent.parts.takeLast();
    QString dir = hostPathOf(parent);
    QByteArray found;
    // The parent is tried as spelt. Only when the host does not know it is its real spelling
    // searched for, part by part, and the name looked up again there.
    int error = m_index->find(QFile::encodeName(dir), QFile::encodeName(name), found);
    if (isMissing(error)) {
        bool isDir = false;
        const int dosError = matchExisting(parent, dir, &isDir);
        // The parent's last part is a directory of the path, so 53 becomes 76, and so does a file
        // in its place.
        if (dosError == DosError::FileNotFound || (dosError == DosError::None && !isDir))
            return DosError::PathNotFound;
        if (dosError != DosError::None)
            return dosError;
        error = m_index->find(QFile::encodeName(dir), QFile::encodeName(name), found);
    }
    // A directory that may be written but not listed: the name as given.
    if (error != 0 && error != EACCES)
        return isMissing(error) ? DosError::PathNotFound : DosError::fromErrno(error);
    // An entry that differs only in case lends its spelling: creating test.dat beside TEST.DAT
    // gives the path of TEST.DAT, so an exclusive create fails instead of making a second file.
    hostPath = joined(dir, found.isEmpty() ? name : QFile::decodeName(found));
    return DosError::None;
}

int DosFileSystem::resolveDirectory(const QString &path, Location &where, QString &hostPath) const
{
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where.drive, false);
    bool isDir = false;
    if (error == DosError::None)
        error = matchExisting(where, hostPath, &isDir);
    if (error == DosError::FileNotFound || (error == DosError::None && !isDir))
        return DosError::PathNotFound;
    return error;
}

void DosFileSystem::setCurrentParts(int drive, const QStringList &parts)
{
    m_lastLiteral = {};
    m_currentDirs[drive] = parts;
    QByteArray host = m_hostRoots.at(drive);
    for (const QString &part : parts)
        host += '/' + QFile::encodeName(part);
    m_hostDirs[drive] = host;
}

void DosFileSystem::followCurrentDirectory()
{
    const int i = driveIndex(m_currentDrive);
    if (i < 0)
        return;
    // A current directory removed meanwhile falls back to the drive's root. The process's
    // own working directory stays where it is: every path is made absolute here.
    const QByteArray &dir = m_hostDirs.at(i);
    struct stat st;
    // dir refers into m_hostDirs, which setCurrentParts overwrites, so it must not be used after
    // that call.
    if (m_files->status(AT_FDCWD, dir.isEmpty() ? "/" : dir.constData(), &st, 0) != 0 ||
        !S_ISDIR(st.st_mode))
        setCurrentParts(i, {});
}

int DosFileSystem::changeDrive(const QString &drive)
{
    if (drive.isEmpty())
        return DosError::DeviceUnavailable;
    const int i = driveIndex(drive.at(0));
    if (i < 0)
        return DosError::DeviceUnavailable;
    // Refused before anything is changed, so the old drive stays current.
    if (m_drives.at(i).notReady)
        return DosError::DiskNotReady;
    m_currentDrive = m_drives.at(i).letter;
    m_lastLiteral = {};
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
    // The drive named in the path gets the new directory while the current drive stays: D:\X given
    // on C changes only D.
    setCurrentParts(where.drive, where.parts);
    if (m_drives.at(where.drive).letter == m_currentDrive)
        followCurrentDirectory();
    return DosError::None;
}

QString DosFileSystem::currentDirectory(QChar drive) const
{
    const int i = driveIndex(drive.isNull() ? m_currentDrive : drive);
    if (i < 0)
        return QString();
    return QString(m_drives.at(i).letter) + QStringLiteral(":\\") +
           m_currentDirs.at(i).join(Backslash);
}

int DosFileSystem::resolveExisting(const QString &path, QString &hostPath) const
{
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where.drive, false);
    if (error == DosError::None)
        error = matchExisting(where, hostPath);
    return error;
}

int DosFileSystem::resolveForCreate(const QString &path, QString &hostPath) const
{
    Location where;
    int error = locate(path, where);
    if (error == DosError::None)
        error = checkAccess(where.drive, true);
    if (error == DosError::None)
        error = matchForCreate(where, hostPath);
    return error;
}

QString DosFileSystem::absoluteHostName(const QString &name) const
{
    return ::absoluteHostName(name, *m_files);
}

QString DosFileSystem::toDosPath(const QString &hostPath) const
{
    const QString path = absolutePath(*m_files, hostPath);
    const Drive *best = nullptr;
    for (const Drive &d : m_drives) {
        // The slash added to the root keeps /dosbox from counting as inside /dos.
        const bool inside =
            path == d.root || d.root == QLatin1String("/") || path.startsWith(d.root + Slash);
        // The longest root wins: with C at /dos and D at /dos/cd, /dos/cd/A.TXT becomes D:\A.TXT.
        // Of equal roots the first drive is taken.
        if (inside && (!best || d.root.size() > best->root.size()))
            best = &d;
    }
    if (!best)
        return QString();
    QString rest = path.mid(best->root.size());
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
    if (locate(path, where) != DosError::None || checkAccess(where.drive, false) != 0)
        return false;
    // Links are followed, so a link to a file counts as a file and a link to a directory does not.
    return matchExisting(where, hostPath, &isDir) == DosError::None && !isDir;
}
