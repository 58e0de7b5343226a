#pragma once

#include "fakeclipboard.h"
#include "fakeclock.h"
#include "fakedialogservice.h"
#include "fakeprinter.h"
#include "fakeprogress.h"
#include "fakerandom.h"
#include "fakesound.h"
#include "fakesystemsource.h"
#include "faultyfileoperations.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/platform.h"

#include <QTemporaryDir>

// Drives over temporary directories, one folder per letter, removed with the object.
class TempDrives
{
public:
    explicit TempDrives(const QString &letters = QStringLiteral("CD"));
    QString root(QChar letter) const;
    QList<Drive> drives() const { return m_drives; }

private:
    QTemporaryDir m_dir;
    QList<Drive> m_drives;
};

// Every platform service as a test double; the program directory is C:\TKW.
class FakePlatform
{
public:
    explicit FakePlatform(const QString &driveLetters = QStringLiteral("CD"));

    Platform &platform() { return m_platform; }
    // Host path of a DOS path on the temporary drives ("C:\TKW\REF486.TKW").
    QString hostPath(const QString &dosPath) const;
    // Writes a host file below a drive root, creating its folders.
    void writeHostFile(const QString &dosPath, const QByteArray &data) const;

    TempDrives drives;
    FakeDialogService dialogs;
    FakeClock clock;
    FakeRandom random;
    FaultyFileOperations files; // under fs: tests set its faults
    DosFileSystem fs;
    FakeClipboard clipboard;
    FakePrinter printer;
    FakeSound sound;
    FakeSystemSource system;
    FakeProgress progress;

private:
    Platform m_platform;
};
