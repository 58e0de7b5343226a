#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <ctime>
#include <sys/types.h>

class FileOperations;

// What a directory's status says about its entries: the same directory with the same
// change times holds the same names, once the clock has passed its last change (a change
// within the same clock tick of the file system could carry the same time).
struct DirectoryStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0; // moves with each entry on some file systems (tmpfs)
    timespec modified{};
    timespec changed{};
    bool settled = false;

    // The same directory in the same state, and known to stay so until its times move.
    bool holds(const DirectoryStamp &now) const;
};

// The directory status now, through files; settled when the clock has passed its last
// change. Returns the host's errno value (0 = fine). fd >= 0: the status of that
// descriptor, else of dir.
int directoryStamp(FileOperations &files, int fd, const char *dir, DirectoryStamp &stamp);

// Finds the entry of a directory that matches a name without regard to case: the exact
// name when present, else the matching name that sorts first (byte order). found stays
// empty when there is none. dir is a host directory ("" for "/"). Returns the host's errno
// value (0 = fine).
//
// A search for a name that is there as it is spelt asks for that entry's status only.
// Any other search asks for the directory's status once and lists the directory again only
// when its identity or change times moved since its listing was read, so a search costs
// at most one scan per change of the directory, whatever it holds and on every file
// system, without the kernel's change notes (which a user may have none of left).
class DirectoryIndex
{
public:
    explicit DirectoryIndex(FileOperations &files);
    DirectoryIndex(const DirectoryIndex &) = delete;
    DirectoryIndex &operator=(const DirectoryIndex &) = delete;

    int find(QByteArrayView dir, QByteArrayView name, QByteArray &found);

private:
    struct Directory
    {
        QByteArray path;
        DirectoryStamp stamp;
        QHash<QByteArray, QList<QByteArray>> names; // folded name -> host names
    };

    int read(const QByteArray &path, Directory &directory);
    // Drops the least recently used listings beyond the bounds, never the first.
    void trim();

    FileOperations &m_files;
    QList<Directory> m_directories; // most recently used first
};
