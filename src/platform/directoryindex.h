#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <fcntl.h>

// Finds the entry of a directory that matches a name without regard to case: the exact
// name when present, else the matching name that sorts first (byte order). found stays
// empty when there is none. dir is a host directory ("" for "/"). Returns the host's errno
// value (0 = fine).
int scanForEntry(const QByteArray &dir, const QByteArray &name, QByteArray &found);

// The same search for the files the disk test creates, from a listing of the directory
// that the kernel's change notes (inotify) keep exact: every name made in it (created or
// renamed to), this program's own and any other's, is added to the listing before the
// next search, and a name that differs in case is checked by a scan before it is given,
// so that a name gone meanwhile is not; a move or removal of the directory or of any
// directory or link on its path drops the listing. So a file is created without a status
// query or a directory scan each time. Where the host gives no such notes (no inotify, a
// network file system, a watch refused), every search scans the directory.
class DirectoryIndex
{
public:
    DirectoryIndex();
    DirectoryIndex(const DirectoryIndex &) = delete;
    DirectoryIndex &operator=(const DirectoryIndex &) = delete;
    ~DirectoryIndex();

    // An open descriptor of a listed directory, valid while the index forgets none:
    // names in it are opened without walking the whole path.
    struct Descriptor
    {
        int fd = -1;
        quint64 forgotten = 0;
    };

    // at is set to dir's descriptor while dir is listed, else fd -1.
    int find(QByteArrayView dir, QByteArrayView name, QByteArray &found, Descriptor &at);
    // The descriptor's directory, or AT_FDCWD when the index has forgotten it.
    int directory(const Descriptor &at) const
    {
        return at.fd >= 0 && at.forgotten == m_forgotten ? at.fd : AT_FDCWD;
    }

private:
    struct Directory
    {
        QByteArray path;
        int fd = -1;
        QList<int> watches; // its own, then those of the directories and links above it
        QHash<QByteArray, QList<QByteArray>> names; // folded name -> host names
    };

    // Applies the change notes that came since the last search.
    void catchUp();
    void apply(int watch, quint32 mask, QByteArrayView name);
    void forget(qsizetype i);
    // Watches dir's own changes (a name made in it, a move or removal of it) and the moves
    // and removals of everything on its path; false when one is refused.
    bool watch(const QByteArray &dir, QList<int> &watches);
    Directory *entry(QByteArrayView dir);
    int add(QByteArrayView dir, QByteArrayView name, QByteArray &found);
    const QByteArray &foldedName(QByteArrayView name);

    quint64 m_forgotten = 0;        // directories forgotten so far
    int m_notes = -1;               // the inotify descriptor; -1 not yet asked for, -2 none given
    QList<Directory> m_directories; // most recently used first
    QByteArray m_lastName;          // the last name asked for, and its folded form
    QByteArray m_lastKey;
};
