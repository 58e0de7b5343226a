// Paths typed by users and read from files: the DOS path resolver must never crash,
// hang or leave the drive table.
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileoperations.h"
#include "platform/testing/fakeplatform.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static TempDrives drives(QStringLiteral("CD"));
    static bool seeded = [] {
        QDir().mkpath(drives.root('C') + QStringLiteral("/Data/Sub"));
        QDir().mkpath(drives.root('D') + QStringLiteral("/CDROM"));
        return true;
    }();
    (void)seeded;

    static HostFileOperations files;
    DosFileSystem fs(drives.drives(), QLatin1Char('C'), files);
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString host;
    if (fs.resolveExisting(path, host) == 0 &&
        !host.startsWith(drives.root('C').section('/', 0, -2)))
        __builtin_trap(); // resolved outside every drive
    fs.resolveForCreate(path, host);
    fs.isDirectory(path);
    QStringList names;
    fs.listFiles(path, QStringLiteral("*.*"), names);
    fs.listSubdirectories(path, names);
    fs.changeDirectory(path);
    fs.changeDrive(path);
    fs.currentDirectory();
    DosFileSystem::matchesPattern(path, path);
    return 0;
}
