#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

// Finds the entry of a directory that matches a name without regard to case: the exact
// name when present, else the matching name that sorts first (byte order). found stays
// empty when there is none. dir is a host directory ("" for "/"). Returns the host's errno
// value (0 = fine).
int scanForEntry(const QByteArray &dir, const QByteArray &name, QByteArray &found);

// The same search for the files the disk test creates, from a listing of the directory
// that is trusted for a short while after it was read (a few milliseconds, longer for a
// directory that takes long to read), so that a file is created without a status query or
// a directory scan each time. The program's own changes are applied to the listing; a
// change made by another program in that short while is seen at the next reading.
class DirectoryIndex
{
public:
    int find(QByteArrayView dir, QByteArrayView name, QByteArray &found);
    // This program created (exists) or removed a name in dir.
    void noteChange(QByteArrayView dir, QByteArrayView name, bool exists);
    void clear()
    {
        m_directories.clear();
        m_lastNames = nullptr;
    }

private:
    struct Directory
    {
        QByteArray path;
        qint64 trustedUntil = 0;                    // steady clock, nanoseconds
        QHash<QByteArray, QList<QByteArray>> names; // folded name -> host names
    };

    Directory *entry(QByteArrayView dir);
    const QByteArray &foldedName(QByteArrayView name);

    QList<Directory> m_directories; // most recently used first
    QByteArray m_lastName;          // the last name asked for, and its folded form
    QByteArray m_lastKey;
    // The names under m_lastKey in the first directory, while nothing has moved them.
    QList<QByteArray> *m_lastNames = nullptr;
};
