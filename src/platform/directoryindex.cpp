#include "directoryindex.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <time.h>

namespace {

constexpr qsizetype MaxDirectories = 8;
constexpr qsizetype MaxNames = 200000;
constexpr qint64 MinTrustNanos = 5'000'000;
// Reading the listing again may take at most this share of the time it is trusted.
constexpr qint64 TrustPerReadCost = 50;

// The coarse clock costs less than the precise one, and milliseconds are all it measures.
qint64 steadyNanos()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// The form two names share when they differ only in case.
QByteArray folded(QByteArrayView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return QFile::decodeName(name.toByteArray()).toCaseFolded().toUtf8();
    QByteArray key = name.toByteArray();
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return key;
}

// The exact name when it is among the candidates, else the one that sorts first.
QByteArray choose(const QList<QByteArray> &candidates, QByteArrayView exact)
{
    const auto same = std::find_if(candidates.begin(), candidates.end(),
                                   [exact](const QByteArray &c) { return sameBytes(c, exact); });
    if (same != candidates.end())
        return *same;
    return candidates.isEmpty() ? QByteArray()
                                : *std::min_element(candidates.begin(), candidates.end());
}

int readNames(const QByteArray &dir, QHash<QByteArray, QList<QByteArray>> &names)
{
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    qsizetype count = 0;
    while (const dirent *entry = ::readdir(d)) {
        const QByteArray name(entry->d_name);
        names[folded(name)].append(name);
        ++count;
    }
    ::closedir(d);
    return count > MaxNames ? E2BIG : 0;
}

} // namespace

int scanForEntry(const QByteArray &dir, const QByteArray &name, QByteArray &found)
{
    found.clear();
    DIR *d = ::opendir(dir.isEmpty() ? "/" : dir.constData());
    if (!d)
        return errno;
    const QByteArray key = folded(name);
    QList<QByteArray> candidates;
    while (const dirent *entry = ::readdir(d)) {
        if (std::strcmp(entry->d_name, name.constData()) == 0) {
            candidates = {name};
            break;
        }
        const QByteArray host(entry->d_name);
        if (folded(host) == key)
            candidates.append(host);
    }
    ::closedir(d);
    found = choose(candidates, name);
    return 0;
}

DirectoryIndex::Directory *DirectoryIndex::entry(QByteArrayView dir)
{
    for (qsizetype i = 0; i < m_directories.size(); ++i) {
        if (sameBytes(m_directories.at(i).path, dir)) {
            if (i > 0) {
                m_directories.move(i, 0);
                m_lastNames = nullptr;
            }
            return &m_directories.first();
        }
    }
    return nullptr;
}

const QByteArray &DirectoryIndex::foldedName(QByteArrayView name)
{
    if (!sameBytes(m_lastName, name) || m_lastName.isNull()) {
        m_lastName = name.toByteArray();
        m_lastKey = folded(name);
        m_lastNames = nullptr;
    }
    return m_lastKey;
}

int DirectoryIndex::find(QByteArrayView dir, QByteArrayView name, QByteArray &found)
{
    const qint64 now = steadyNanos();
    Directory *directory = entry(dir);
    if (!directory || now >= directory->trustedUntil) {
        m_lastNames = nullptr;
        if (!directory) {
            if (m_directories.size() >= MaxDirectories)
                m_directories.removeLast();
            m_directories.prepend(Directory{dir.toByteArray(), 0, {}});
            directory = &m_directories.first();
        }
        directory->names.clear();
        const int error = readNames(directory->path, directory->names);
        if (error != 0) {
            const QByteArray path = directory->path;
            m_directories.removeFirst();
            return error == E2BIG ? scanForEntry(path, name.toByteArray(), found) : error;
        }
        const qint64 done = steadyNanos();
        directory->trustedUntil = done + std::max(MinTrustNanos, TrustPerReadCost * (done - now));
    }
    const auto names = directory->names.find(foldedName(name));
    m_lastNames = names == directory->names.end() ? nullptr : &*names;
    found = m_lastNames ? choose(*m_lastNames, name) : QByteArray();
    return 0;
}

void DirectoryIndex::noteChange(QByteArrayView dir, QByteArrayView name, bool exists)
{
    Directory *directory = entry(dir);
    if (!directory)
        return;
    const QByteArray &key = foldedName(name);
    // An emptied list stays, so that the next create of the name needs no new node.
    if (!m_lastNames)
        m_lastNames = &directory->names[key];
    QList<QByteArray> &names = *m_lastNames;
    const auto same = [name](const QByteArray &n) { return sameBytes(n, name); };
    if (!exists)
        names.removeIf(same);
    else if (std::none_of(names.begin(), names.end(), same))
        names.append(m_lastName);
}
