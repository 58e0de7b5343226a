#include "programdirectory.h"

#include "platform/dos/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray hostName(const QString &path)
{
    return QFile::encodeName(path);
}

// A link counts for what it leads to; one that leads nowhere is no entry.
bool statusOf(FileOperations &files, const QByteArray &path, struct stat &st)
{
    return files.status(AT_FDCWD, path.constData(), &st, 0) == 0;
}

bool holdsProgramData(FileOperations &files, const QString &dir)
{
    struct stat st;
    return statusOf(files, hostName(dir + QStringLiteral("/WINDOWS")), st) && S_ISDIR(st.st_mode);
}

// Present once the user's folder was seeded: what the user deletes there stays deleted.
const QString SeededMarker = QStringLiteral("/.seeded");

bool wasSeeded(FileOperations &files, const QString &dir)
{
    struct stat st;
    // Folders seeded before the marker existed hold the setup file.
    return statusOf(files, hostName(dir + SeededMarker), st) ||
           statusOf(files, hostName(dir + QStringLiteral("/TKWBENCH.INI")), st);
}

// Makes the folder and those above it that are missing.
void makePath(FileOperations &files, const QByteArray &path)
{
    if (files.makeDirectory(AT_FDCWD, path.constData(), 0777) == 0 || errno != ENOENT)
        return;
    const qsizetype cut = path.lastIndexOf('/');
    if (cut <= 0)
        return;
    makePath(files, path.left(cut));
    files.makeDirectory(AT_FDCWD, path.constData(), 0777);
}

// Copies a regular file to a name that is free (never through a link there); the copy is
// the user's to read and write whatever the shipped file's mode, and one that fails
// leaves nothing under the name.
void copyFile(FileOperations &files, const QByteArray &from, const QByteArray &to, mode_t mode)
{
    const int in =
        files.open(AT_FDCWD, from.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (in < 0)
        return;
    const int out = files.open(AT_FDCWD, to.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    char chunk[16384];
    while (copied) {
        const ssize_t n = files.read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = files.writeAll(out, QByteArrayView(chunk, n)) == 0;
    }
    if (copied)
        // Set, not asked for at the open: the user's umask does not narrow it.
        files.changeMode(out, (mode & 0777) | S_IRUSR | S_IWUSR);
    if (out >= 0 && files.close(out) != 0)
        copied = false;
    if (out >= 0 && !copied)
        files.unlink(AT_FDCWD, to.constData());
    files.close(in);
}

// What of the program's folder is the user's data: the setup file, the benchmark files
// and the WINDOWS folder. The executable and anything else shipped beside them stays.
bool isProgramData(const QByteArray &name, bool folder)
{
    const QByteArray upper = name.toUpper();
    if (folder)
        return upper == "WINDOWS";
    return upper == "TKWBENCH.INI" || (upper.endsWith(".TKW") && upper.size() > 4);
}

// Copies the visible folders and regular files of source into target, folder by folder,
// without entering a linked folder; the copies are the user's to change, also where the
// shipped files are read-only. At the top only the program data is copied.
void seedFolder(FileOperations &files, const QByteArray &source, const QByteArray &target,
                bool top = false)
{
    makePath(files, target);
    DIR *d = files.openDirectory(source.constData());
    if (!d)
        return;
    // A folder that fails part way is seeded as far as it was read.
    const dirent *entry = nullptr;
    while (files.readDirectory(d, entry) == 0 && entry) {
        const QByteArray name(entry->d_name);
        struct stat st;
        if (name.startsWith('.') || files.status(::dirfd(d), name.constData(), &st, 0) != 0)
            continue;
        if (top && !isProgramData(name, S_ISDIR(st.st_mode)))
            continue;
        const QByteArray from = source + '/' + name;
        const QByteArray to = target + '/' + name;
        struct stat link;
        if (S_ISDIR(st.st_mode) &&
            files.status(::dirfd(d), name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(link.st_mode))
            makePath(files, to);
        else if (S_ISDIR(st.st_mode))
            seedFolder(files, from, to);
        else if (S_ISREG(st.st_mode) && !statusOf(files, to, link))
            copyFile(files, from, to, st.st_mode);
    }
    files.closeDirectory(d);
}

void seed(FileOperations &files, const QString &source, const QString &target)
{
    seedFolder(files, hostName(source), hostName(target), true);
    // Made new: a link planted under that name is not followed.
    const int marker = files.open(AT_FDCWD, hostName(target + SeededMarker).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (marker >= 0)
        files.close(marker);
}
} // namespace

QString chooseProgramDirectory(FileOperations &files, const QString &executableDir,
                               const QString &userDataDir)
{
    if (holdsProgramData(files, executableDir) &&
        files.access(AT_FDCWD, hostName(executableDir).constData(), W_OK) == 0)
        return executableDir;

    QString shipped = QDir::cleanPath(executableDir + QStringLiteral("/../share/tkwbench"));
    if (!holdsProgramData(files, shipped) && holdsProgramData(files, executableDir))
        shipped = executableDir;
    if (wasSeeded(files, userDataDir))
        makePath(files, hostName(userDataDir + QStringLiteral("/WINDOWS")));
    else if (holdsProgramData(files, shipped))
        seed(files, shipped, userDataDir);
    else
        makePath(files, hostName(userDataDir + QStringLiteral("/WINDOWS")));
    return userDataDir;
}

QString programDirectory(FileOperations &files, const QString &executableDir)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return chooseProgramDirectory(files, executableDir, dataHome + QStringLiteral("/tkwbench"));
}
