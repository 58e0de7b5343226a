#include "platform/dos/dosfilesystem.h"

#include "platform/dos/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <utility>

namespace {

struct Mount
{
    QString device; // major:minor
    QString mountPoint;
    QString fsType;
    QString source;
    bool readOnly = false;
};

// mountinfo writes blanks, tabs, newlines and backslashes in names as octal escapes.
QString unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QFile::decodeName(out);
}

// udev writes unsafe characters of a label link as "\xNN".
QString unescapeUdev(const QString &name)
{
    QByteArray out;
    const QByteArray in = QFile::encodeName(name);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '\\' && i + 3 < in.size() && in.at(i + 1) == 'x') {
            bool ok = false;
            const int code = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(in.at(i));
    }
    return QString::fromUtf8(out);
}

bool hasOption(const QByteArray &options, const char *option)
{
    return options.split(',').contains(option);
}

QList<Mount> parseMountInfo(const QByteArray &mountInfo)
{
    QList<Mount> mounts;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 7 || dash < 6 || dash + 3 > fields.size())
            continue;
        Mount m;
        m.device = QString::fromLatin1(fields.at(2));
        m.mountPoint = unescapeOctal(fields.at(4));
        m.fsType = QString::fromLatin1(fields.at(dash + 1));
        m.source = unescapeOctal(fields.at(dash + 2));
        m.readOnly = hasOption(fields.at(5), "ro") ||
                     (dash + 3 < fields.size() && hasOption(fields.at(dash + 3), "ro"));
        mounts.append(m);
    }
    return mounts;
}

bool isUnder(const QString &path, const QString &dir)
{
    return path == dir || dir == QLatin1String("/") || path.startsWith(dir + QLatin1Char('/'));
}

// A volume a user would call a drive: real disks, partitions, removable and network media,
// disc images and a RAM disk at /tmp or /dev/shm; no kernel pseudo file systems, no
// container layers, no package images, nothing under the system's own trees.
bool isDriveMount(FileOperations &files, const Mount &m)
{
    static const QStringList pseudo =
        QStringLiteral("proc sysfs cgroup cgroup2 devpts devtmpfs mqueue securityfs debugfs "
                       "tracefs pstore bpf configfs fusectl hugetlbfs autofs binfmt_misc "
                       "efivarfs rpc_pipefs nsfs selinuxfs overlay aufs squashfs fuse.lxcfs "
                       "fuse.snapfuse fuse.portal fuse.gvfsd-fuse")
            .split(QLatin1Char(' '));
    if (m.mountPoint == QLatin1String("/") || pseudo.contains(m.fsType))
        return false;
    if (m.fsType == QLatin1String("tmpfs") || m.fsType == QLatin1String("ramfs"))
        return m.mountPoint == QLatin1String("/tmp") || m.mountPoint == QLatin1String("/dev/shm");
    if (isUnder(m.mountPoint, QStringLiteral("/run/media")))
        return true;
    static const QStringList systemTrees =
        QStringLiteral("/proc /sys /dev /run /boot /efi /snap /var/snap /var/lib/snapd "
                       "/var/lib/flatpak /var/lib/docker /var/lib/containers")
            .split(QLatin1Char(' '));
    for (const QString &tree : systemTrees) {
        if (isUnder(m.mountPoint, tree))
            return false;
    }
    struct stat st;
    return files.status(AT_FDCWD, QFile::encodeName(m.mountPoint).constData(), &st, 0) == 0 &&
           S_ISDIR(st.st_mode);
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The label of the volume behind a device node, from the udev label links: the first by
// name of the visible links that lead to the same node.
QString volumeLabel(FileOperations &files, const QString &source, const QByteArray &labelFolder)
{
    struct stat device;
    if (source.isEmpty() ||
        files.status(AT_FDCWD, QFile::encodeName(source).constData(), &device, 0) != 0)
        return QString();
    DIR *labels = files.openDirectory(labelFolder.constData());
    if (!labels)
        return QString();
    QByteArray label;
    int readError = 0;
    const dirent *entry = nullptr;
    while ((readError = files.readDirectory(labels, entry)) == 0 && entry) {
        const QByteArray name(entry->d_name);
        struct stat st;
        if (name.startsWith('.') || (!label.isEmpty() && name >= label) ||
            files.status(::dirfd(labels), name.constData(), &st, 0) != 0 || S_ISDIR(st.st_mode) ||
            !sameEntry(st, device))
            continue;
        label = name;
    }
    files.closeDirectory(labels);
    // Read in part, the first label by name may be among the rest: none, as where the
    // folder cannot be opened, so the drive keeps the name it has without labels.
    if (readError != 0)
        return QString();
    return unescapeUdev(QFile::decodeName(label));
}

// The whole text of a file the kernel makes as it is read: a read may end short of it.
QByteArray readGenerated(FileOperations &files, const char *path)
{
    QByteArray text;
    const int fd = files.open(AT_FDCWD, path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return text;
    char chunk[16384];
    for (;;) {
        const ssize_t n = files.read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, n);
    }
    files.close(fd);
    return text;
}

} // namespace

QList<Drive> DosFileSystem::hostDrives(FileOperations &files)
{
    return drivesFromMountInfo(files, readGenerated(files, "/proc/self/mountinfo"),
                               QDir::homePath());
}

QList<Drive> DosFileSystem::drivesFromMountInfo(FileOperations &files, const QByteArray &mountInfo,
                                                const QString &homePath,
                                                const QByteArray &labelFolder)
{
    const QString home = QDir::cleanPath(homePath);
    QMap<QString, Mount> byMountPoint; // a later mount over the same point hides the earlier
    for (const Mount &m : parseMountInfo(mountInfo))
        byMountPoint.insert(m.mountPoint, m);

    // The volume holding the home directory is drive C:, the root volume Z:; a second
    // view of a volume already shown (a bind mount) is no drive of its own.
    Mount homeMount;
    Mount rootMount;
    for (const Mount &m : std::as_const(byMountPoint)) {
        if (isUnder(home, m.mountPoint))
            homeMount = m;
        if (m.mountPoint == QLatin1String("/"))
            rootMount = m;
    }
    QSet<QString> devicesSeen = {homeMount.device, rootMount.device};

    QList<Drive> drives;
    drives.append({QLatin1Char('C'), home, QStringLiteral("HOME"), homeMount.readOnly, false});
    QChar letter = QLatin1Char('D');
    for (const Mount &m : std::as_const(byMountPoint)) {
        if (!isDriveMount(files, m) || isUnder(home, m.mountPoint) ||
            devicesSeen.contains(m.device))
            continue;
        if (letter == QLatin1Char('Z'))
            break;
        devicesSeen.insert(m.device);
        QString label = volumeLabel(files, m.source, labelFolder);
        if (label.isEmpty())
            label = m.mountPoint.section(QLatin1Char('/'), -1);
        drives.append({letter, m.mountPoint, label, m.readOnly, false});
        letter = QChar(letter.unicode() + 1);
    }

    QString rootLabel = volumeLabel(files, rootMount.source, labelFolder);
    if (rootLabel.isEmpty())
        rootLabel = QStringLiteral("ROOT");
    drives.append({QLatin1Char('Z'), QStringLiteral("/"), rootLabel, rootMount.readOnly, false});
    return drives;
}
