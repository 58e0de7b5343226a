#pragma once

#include "platform/dos/doserror.h"
#include "platform/folderlisting.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DirectoryIndex;
class FileOperations;

// A lock taken by DosFileSystem::lockDirectory, held while the object lives.
class DirectoryLock
{
public:
    DirectoryLock() = default;
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;
    ~DirectoryLock();

private:
    friend class DosFileSystem;
    int m_fd = -1;
    FileOperations *m_files = nullptr;
};

// The disk test's own scratch file, made only by this program in a directory the test
// holds locked: each call addresses it by its exact host name relative to that
// directory's descriptor, so that a cycle makes only the system calls of its file work.
// A file another program makes meanwhile under another spelling is another file, and
// stays. Every call gives a DOS error number.
class ScratchFile
{
public:
    ScratchFile() = default;
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    ~ScratchFile();

    // Makes the file new (never through a link: an existing name gives 58) with data;
    // made tells whether it was made, and so is the caller's to delete.
    int create(QByteArrayView data, bool &made);
    // Its content, at most maxSize bytes; a link in its place fails, never followed.
    int readBack(QByteArray &data, qint64 maxSize);
    int remove();

private:
    friend class DosFileSystem;
    FileOperations *m_files = nullptr;
    int m_dir = -1; // a path descriptor of the directory, or -1 before openScratch
    QByteArray m_name;
};

// One drive of the DOS view: a letter over a host directory.
struct Drive
{
    QChar letter;          // upper case, 'C'...'Z'
    QString root;          // host directory that is the drive's root
    QString label;         // volume label
    bool readOnly = false; // every write fails with 75
    bool notReady = false; // every access fails with 71
};

// The file system as DOS shows it: drive letters, "\" paths with an optional "X:",
// a current directory per drive, names matched without regard to case, and DOS
// error numbers (doserror.h) for every failure.
//
// Path forms accepted everywhere: "X:\A\B", "X:A" (relative to X:'s current
// directory), "\A" (root of the current drive), "A\B" (relative to the current
// directory of the current drive), "." and "..". "/" is not a separator.
// A name holding a character DOS refuses gives 64 before the host is asked; a letter
// without a drive gives 68 (Device unavailable), a drive flagged not ready 71.
// Hidden host names (a leading ".") are left out of listings.
class DosFileSystem : public FolderListing
{
public:
    // files: the host's file calls, which tests replace by a faulty disk; the caller keeps
    // them alive while the view and its copies live.
    DosFileSystem(QList<Drive> drives, QChar currentDrive, FileOperations &files);

    // The drives of this machine, asked through files: C: the home directory, then the
    // other mounted volumes in mount-point order (no pseudo file systems, package images,
    // mount points that are no directory or cannot be asked, or the volume holding the
    // home directory), Z: the whole file system.
    static QList<Drive> hostDrives(FileOperations &files);
    // The same from a given mount table (the text of /proc/self/mountinfo), the volume
    // labels from the udev label links in labelFolder.
    static QList<Drive> drivesFromMountInfo(FileOperations &files, const QByteArray &mountInfo,
                                            const QString &home,
                                            const QByteArray &labelFolder = "/dev/disk/by-label");

    const QList<Drive> &drives() const { return m_drives; }
    const Drive *drive(QChar letter) const;

    QList<DriveName> driveNames() const override;
    QChar currentDrive() const override { return m_currentDrive; }
    // "d:", "D", "d:\x": the first character names the drive.
    int changeDrive(const QString &drive);
    // DOS ChDir: may name a drive; changes that drive's current directory only.
    int changeDirectory(const QString &path);
    // "C:\" or "C:\TKW\DATA", with the host's spelling of every component.
    // An empty letter means the current drive.
    QString currentDirectory(QChar drive = QChar()) const;

    // Host path of an existing file or directory.
    int resolveExisting(const QString &path, QString &hostPath) const;
    // Host path where a file of that name is created: an existing entry matching
    // without regard to case, else the name as given in the resolved directory.
    int resolveForCreate(const QString &path, QString &hostPath) const;
    // The DOS name of a host path (the drive with the longest matching root).
    QString toDosPath(const QString &hostPath) const;
    // A host name as the shell gives it, made absolute against the working directory.
    QString absoluteHostName(const QString &name) const;

    bool isDirectory(const QString &path) const;
    bool fileExists(const QString &path) const;
    int deleteFile(const QString &path);
    // Subdirectory names of dir, sorted by name without regard to case (no "." or "..").
    int listSubdirectories(const QString &dir, QStringList &names) const override;
    // File names of dir matching a DOS pattern ("*.TKW", "*.*", "?"), in the same order.
    int listFiles(const QString &dir, const QString &pattern, QStringList &names) const override;
    static bool matchesPattern(const QString &name, const QString &pattern);
    // A mark of dir's state: while it stays the same, so do its entries. Empty when dir
    // cannot be read, or changed within the file system's present clock tick.
    QByteArray directoryVersion(const QString &dir) const override;

    // Reads a regular file of at most maxSize bytes. Anything else is refused at once,
    // without blocking: a FIFO, device, socket or directory with 75, a larger file with 7
    // (startOnly: its first maxSize bytes instead, to tell what kind of file it is).
    int readFile(const QString &path, QByteArray &data, qint64 maxSize,
                 bool startOnly = false) const;
    // readFile for a host file named by its bytes (an absolute path), as the command line
    // names one: outside the drives too, a "\" a plain character of the name.
    int readHostPath(const QByteArray &hostPath, QByteArray &data, qint64 maxSize,
                     bool startOnly = false) const;
    // Whether the host has an entry of that name (a dangling link counts).
    bool hostEntryExists(const QByteArray &hostPath) const;
    // When the host file was last written; invalid when there is no such file.
    QDateTime hostModified(const QByteArray &hostPath) const;
    // The same for a file this program has just made: without the type and size query, as
    // a link put in its place fails (never followed) and a FIFO reads empty at once; at
    // most maxSize bytes all the same.
    int readBack(const QString &path, QByteArray &data, qint64 maxSize) const;
    // Replaces the file with data as one step: the bytes go to an unnamed file beside the
    // target that is linked in and moved over it only when complete, and the folder is
    // synced before the save counts as done, so neither a failure, a killed program nor a
    // power cut leaves a part. A symbolic link is written through (its target gets the
    // bytes, the link stays) only where the kernel's protected-links rule lets this user
    // follow it, whatever the system's setting: else 70 and nothing changes. The target
    // keeps its mode, group and (where the user may) owner; a file system that stores none
    // does not fail the save. A target the user may not write is refused with 70. Where the
    // host has no unnamed files, the temporary file is named at random, made new and held
    // under a lock while it lives; a save removes the unlocked ones a killed save left.
    int writeFileAtomically(const QString &path, const QByteArray &data);

    // The error creating a file in the drive's root would meet, found without writing:
    // 75 for a volume mounted read-only, 71 not ready, 68 no such drive, else 0.
    int driveWriteError(QChar letter) const;

    // Makes a file new with data, without the temporary file: an existing entry that
    // matches without regard to case is found first, and the file is never made through a
    // link: an existing name gives 58. made tells whether the file was made (and so is
    // the caller's to delete).
    int createFile(const QString &path, const QByteArray &data, bool *made = nullptr);
    // The disk test's scratch file at path, into which it writes written: leftovers of a
    // killed run under any spelling are removed (as removeLeftover), then file addresses
    // the exact name in its directory.
    int openScratch(const QString &path, QByteArrayView written, ScratchFile &file);
    // Removes what a killed run that writes written to path can have left there, under
    // any spelling of the name: a regular file that is empty or holds the start of
    // written. 0 when the name is free afterwards; 58 when anything else holds a
    // spelling of it (a link, a directory, a file with other bytes), which stays.
    int removeLeftover(const QString &path, QByteArrayView written);
    // Locks the directory of path against the same lock of any program, this one
    // included, until lock is destroyed: 55 while another holds it. Where the host
    // cannot lock, it goes on without the lock.
    int lockDirectory(const QString &path, DirectoryLock &lock) const;

    // For tests: flags a drive read-only or not ready.
    void setDriveFlags(QChar letter, bool readOnly, bool notReady);

private:
    // A path taken apart: the drive's index and its components from the root,
    // "." and ".." applied, not yet matched against the host's names.
    struct Location
    {
        int drive = -1;
        QStringList parts;
    };

    int driveIndex(QChar letter) const;
    int locate(const QString &path, Location &where) const;
    // The host path of a DOS path spelled exactly as given, which every operation tries
    // first; nameAt is where its last name starts (-1 when it ends in "." or "..").
    int literalHostPath(const QString &path, int &drive, QByteArray &host, qsizetype &nameAt) const;
    // pattern: only the names that match it (none: all).
    int listDirectory(const QString &dir, bool subdirectories, QStringList &names,
                      const QString &pattern = QString()) const;
    // literalHostPath, then the drive's access check for reading or writing.
    int accessibleHostPath(const QString &path, bool writing, QByteArray &host,
                           qsizetype &nameAt) const;
    int checkAccess(int drive, bool writing) const;
    int readHostFile(const QString &path, QByteArray &data, qint64 maxSize, bool madeHere,
                     bool startOnly = false) const;
    QString hostPathOf(const Location &where) const;
    // removeLeftover; hostPath is then where a file of that name is made.
    int removeLeftovers(const QString &path, QByteArrayView written, QString &hostPath);
    int matchExisting(Location &where, QString &hostPath, bool *isDir = nullptr) const;
    int matchForCreate(const Location &where, QString &hostPath) const;
    int resolveDirectory(const QString &path, Location &where, QString &hostPath) const;
    void setCurrentParts(int drive, const QStringList &parts);
    void followCurrentDirectory();

    QList<Drive> m_drives;
    QChar m_currentDrive;
    QList<QStringList> m_currentDirs;        // per drive, host-spelled components from the root
    QList<QByteArray> m_hostRoots;           // per drive, without a final "/" (empty for "/")
    QList<QByteArray> m_hostDirs;            // per drive, the current directory in the same form
    std::shared_ptr<DirectoryIndex> m_index; // shared by copies: it only mirrors the host
    // The last path taken literally: the disk test names one file three times a cycle.
    struct LiteralPath
    {
        QString path;
        QByteArray host;
        int drive = -1;
        qsizetype nameAt = -1;
    };
    mutable LiteralPath m_lastLiteral;
    FileOperations *m_files;
};
