/*
 * Builds a disposable set of DOS drives for tests, one temporary host folder per letter, and a
 * platform wired to the test doubles over them. A DOS path becomes a host path by looking up its
 * letter's folder and appending the rest.
 */
#include "fakeplatform.h"

#include "platform/time/clockedloop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDrives::TempDrives(const QString &letters)
{
    for (QChar letter : letters) {
        const QString root = m_dir.filePath(QString(letter));
        QDir().mkpath(root);
        // The folder keeps the letter's case as given; the drive's letter is upper-cased because
        // root() compares in upper case.
        m_drives.append(
            {letter.toUpper(), root, QStringLiteral("DRIVE_%1").arg(letter), false, false});
    }
}

QString TempDrives::root(QChar letter) const
{
    for (const Drive &d : m_drives) {
        if (d.letter == letter.toUpper())
            return d.root;
    }
    return QString();
}

// Members are built in the order the class declares them, so drives and files must stay declared
// before fs, and m_platform after all it is given.
FakePlatform::FakePlatform(const QString &driveLetters)
    : drives(driveLetters), fs(drives.drives(), QLatin1Char('C'), files),
      m_platform(makePlatform(dialogs, clock, random, fs, clipboard, printer, sound, system,
                              progress, QString(), QString()))
{
    const QString programDir = drives.root(QLatin1Char('C')) + QStringLiteral("/TKW");
    QDir().mkpath(programDir + QStringLiteral("/WINDOWS"));
    m_platform.programDir = programDir;
}

QString FakePlatform::hostPath(const QString &dosPath) const
{
    // Drops the letter and colon, so the path must begin with both: "C:\TKW\A.TKW" gives the root
    // of C plus "/TKW/A.TKW".
    QString rest = dosPath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return drives.root(dosPath.at(0)) + rest;
}

void FakePlatform::writeHostFile(const QString &dosPath, const QByteArray &data) const
{
    const QString path = hostPath(dosPath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}
