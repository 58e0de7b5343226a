#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// What the file dialog's lists read of the file system: its drives and, by DOS path, the
// folders and files of a folder. The DOS view answers it; errors are DOS error numbers,
// 0 for none.
class FolderListing
{
public:
    struct DriveName
    {
        QChar letter; // upper case
        QString label;
    };

    virtual ~FolderListing() = default;
    virtual QList<DriveName> driveNames() const = 0;
    virtual QChar currentDrive() const = 0;
    // The subdirectories of dir, sorted without regard to case.
    virtual int listSubdirectories(const QString &dir, QStringList &names) const = 0;
    // The files of dir matching pattern, sorted without regard to case.
    virtual int listFiles(const QString &dir, const QString &pattern, QStringList &names) const = 0;
    // Changes whenever the folder's entries may have changed.
    virtual QByteArray directoryVersion(const QString &dir) const = 0;
};
