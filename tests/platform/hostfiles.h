#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

// A host file's bytes, or "<missing>".
inline QByteArray hostBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every name in a host directory, hidden ones included, sorted.
inline QStringList hostEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
