/*
 * Picks the folder the program works in: the executable's own folder if it holds a WINDOWS folder
 * and can be written, else the user's data folder. The latter is first filled from a shipped copy,
 * or given an empty WINDOWS folder when there is none. The write test is passed in, so the choice
 * can be run with another one.
 */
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

// Copies what is missing in target from source, folder by folder.
void seedMissing(const QString &source, const QString &target)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The rest keeps its leading slash: with source /a, /a/WINDOWS/X gives target +
        // /WINDOWS/X.
        const QString to = target + from.mid(source.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(to);
        else if (!QFileInfo::exists(to))
            QFile::copy(from, to);
    }
}
} // namespace

QString chooseProgramDirectory(const QString &executableDir, const QString &userDataDir,
                               const std::function<bool(const QString &)> &isWritable)
{
    if (holdsProgramData(executableDir) && isWritable(executableDir))
        return executableDir;

    QString shipped = QDir::cleanPath(executableDir + QStringLiteral("/../share/tkwbench"));
    // Program data in a folder that cannot be written still serves as the source to copy from.
    if (!holdsProgramData(shipped) && holdsProgramData(executableDir))
        shipped = executableDir;
    if (holdsProgramData(shipped))
        seedMissing(shipped, userDataDir);
    else
        QDir().mkpath(userDataDir + QStringLiteral("/WINDOWS"));
    return userDataDir;
}

QString programDirectory(const QString &executableDir)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return chooseProgramDirectory(executableDir, dataHome + QStringLiteral("/tkwbench"),
                                  [](const QString &dir) {
                                      return access(QFile::encodeName(dir).constData(), W_OK) == 0;
                                  });
}
