#include "programdirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {
bool holdsProgramData(const QString &dir)
{
    return QFileInfo(dir + QStringLiteral("/WINDOWS")).isDir();
}

// Present once the user's folder was seeded: what the user deletes there stays deleted.
const QString SeededMarker = QStringLiteral("/.seeded");

bool wasSeeded(const QString &dir)
{
    // Folders seeded before the marker existed hold the setup file.
    return QFileInfo::exists(dir + SeededMarker) ||
           QFileInfo::exists(dir + QStringLiteral("/TKWBENCH.INI"));
}

// Copies source into target, folder by folder; the copies are the user's to change, also
// where the shipped files are read-only.
void seed(const QString &source, const QString &target)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target + from.mid(source.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(to);
        else if (!QFileInfo::exists(to) && QFile::copy(from, to))
            QFile::setPermissions(to,
                                  QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    }
    QFile marker(target + SeededMarker);
    // Made new: a link planted under that name is not followed.
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        marker.close();
}
} // namespace

QString chooseProgramDirectory(const QString &executableDir, const QString &userDataDir,
                               const std::function<bool(const QString &)> &isWritable)
{
    if (holdsProgramData(executableDir) && isWritable(executableDir))
        return executableDir;

    QString shipped = QDir::cleanPath(executableDir + QStringLiteral("/../share/tkwbench"));
    if (!holdsProgramData(shipped) && holdsProgramData(executableDir))
        shipped = executableDir;
    if (wasSeeded(userDataDir))
        QDir().mkpath(userDataDir + QStringLiteral("/WINDOWS"));
    else if (holdsProgramData(shipped))
        seed(shipped, userDataDir);
    else
        QDir().mkpath(userDataDir + QStringLiteral("/WINDOWS"));
    return userDataDir;
}

QString programDirectory(const QString &executableDir)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return chooseProgramDirectory(
        executableDir, dataHome + QStringLiteral("/tkwbench"),
        [](const QString &dir) { return access(QFile::encodeName(dir).constData(), W_OK) == 0; });
}
