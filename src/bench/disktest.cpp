#include "disktest.h"

#include "acceptscore.h"
#include "core/appcontext.h"
#include "core/dostextfile.h"
#include "phasetimer.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"

#include <algorithm>
#include <cmath>

namespace {
struct Phase
{
    const char *heading; // printed before the phase; the first one's is in the start message
    float seconds;
    qsizetype blanks; // the written line: "TKW" when 0, else this many blanks
    bool readBack;
    int weight;
};

constexpr Phase Phases[] = {
    {nullptr, 3, 0, true, 1},
    {"Read/Write 2kb blocks...", 3, 1024, true, 1},
    {"Read/Write 20kb blocks...", 2, 17000, false, 2},
};

// Whole numbers as the run time rounds them: halves go to the even neighbour.
double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

QByteArray writtenLine(const Phase &p)
{
    return (p.blanks ? QByteArray(p.blanks, ' ') : QByteArray("TKW")) + QByteArray("\r\n");
}

// The largest scratch file is 17002 bytes; a larger one was not written by the test.
constexpr qint64 MaxScratchBytes = 65536;

// Made once, so that a cycle is only the file work.
const QByteArray &phaseLine(int phase)
{
    static const QByteArray lines[] = {writtenLine(Phases[0]), writtenLine(Phases[1]),
                                       writtenLine(Phases[2])};
    return lines[phase - 1];
}

QString diskErrorText(const QString &drive, int error)
{
    switch (error) {
    case DosError::PathFileAccess:
    case DosError::PermissionDenied:
        return QStringLiteral("Diskdrive ") + drive + QStringLiteral(" is write-protected!");
    case DosError::DiskNotReady:
        return QStringLiteral("Diskdrive ") + drive + QStringLiteral(" is not ready!");
    case DosError::DiskFull:
        return QStringLiteral("Diskdrive ") + drive + QStringLiteral(" is full!");
    case DosError::FileAlreadyOpen:
        return QStringLiteral("Diskdrive ") + drive + QStringLiteral(" is in use by another test!");
    default:
        return QStringLiteral("Diskdrive ") + drive + QLatin1Char(' ') + DosError::text(error) +
               QLatin1Char('!');
    }
}

void reportDiskError(Platform &platform, const QString &drive, int error)
{
    platform.dialogs.beep();
    platform.dialogs.message(diskErrorText(drive, error), MsgIcon::Exclamation,
                             QStringLiteral("Disk Error"));
}

QString scratchName(const AppState &state, int phase)
{
    return state.testDrive + QStringLiteral("TKW&# ") + QString::number(phase);
}

// The weighted count of completed cycles, or -1 after a failing cycle has been reported:
// a drive that cannot be written gets no score.
qint64 writableDriveScore(AppContext &context, const QString &drive)
{
    Platform &platform = context.platform;
    DosFileSystem &fs = platform.fs;
    DrawingSurface &window = context.windows.testVideo().surface();
    // A second test in the same directory would delete the first one's files under it.
    DirectoryLock lock;
    if (fs.lockDirectory(scratchName(context.state, 1), lock) != DosError::None) {
        reportDiskError(platform, drive, DosError::FileAlreadyOpen);
        return -1;
    }
    // A file of a killed run goes, under any spelling and for every phase; anything else
    // under a scratch name stays and ends the test before its first phase.
    int leftoverError = DosError::None;
    for (int phase = 1; phase <= 3; ++phase) {
        const int error = fs.removeLeftover(scratchName(context.state, phase), phaseLine(phase));
        if (leftoverError == DosError::None)
            leftoverError = error;
    }
    if (leftoverError != DosError::None) {
        reportDiskError(platform, drive, leftoverError);
        return -1;
    }
    qint64 score = 0;
    for (int phase = 1; phase <= 3; ++phase) {
        const Phase &p = Phases[phase - 1];
        if (p.heading) {
            window.print(QString::fromLatin1(p.heading));
            window.refreshNow();
        }
        // Once more for a file another program made meanwhile; before the phase's clock starts.
        ScratchFile scratch;
        if (const int error =
                fs.openScratch(scratchName(context.state, phase), phaseLine(phase), scratch)) {
            reportDiskError(platform, drive, error);
            return -1;
        }
        const float phaseStart = platform.clock.timer();
        while (withinSeconds(platform.clock, phaseStart, p.seconds)) {
            if (const int error = diskCycle(scratch, phase)) {
                reportDiskError(platform, drive, error);
                return -1;
            }
            score += p.weight;
        }
    }
    return score;
}

qsizetype fileCount(const DosFileSystem &fs, const QString &dir)
{
    QStringList names;
    fs.listFiles(dir, QStringLiteral("*.*"), names);
    return names.size();
}

// Files per second of a walk over the device's tree plus directory counts, or -1 when
// the device cannot be read (reported). The walk goes by full paths, as the hidden lists
// do: the process's current drive and directory stay as they were.
qint64 readOnlyDeviceScore(AppContext &context, float phaseStart)
{
    Platform &platform = context.platform;
    DosFileSystem &fs = platform.fs;
    const QString device = context.state.readOnlyDrive;
    const QString start = fs.currentDirectory(device.at(0));
    QStringList rootNames;
    const int error =
        fs.drive(device.at(0)) ? fs.listSubdirectories(start, rootNames) : DosError::DiskNotReady;
    if (error != DosError::None) {
        platform.dialogs.message(QStringLiteral("You must put a CDROM in your CD-DRIVE!"),
                                 MsgIcon::Exclamation, QStringLiteral("Test CDROM"));
        return -1;
    }

    // Errors inside the tree only make the counts miss a directory.
    qint64 files = 0;
    qint64 totalSubdirs = 0;
    for (const QString &rootName : rootNames) {
        if (terminationSignal() != 0)
            break;
        const QString dir = dosJoin(start, rootName);
        files += fileCount(fs, dir);
        QStringList subdirs;
        fs.listSubdirectories(dir, subdirs);
        totalSubdirs += subdirs.size();
        // Positions 1 to (count mod 10), as the walk has always sampled them.
        for (qsizetype k = 1; k <= subdirs.size() % 10; ++k) {
            if (k < subdirs.size())
                files += fileCount(fs, dosJoin(dir, subdirs.at(k)));
        }
    }

    const double elapsed =
        std::max(0.0, roundHalfEven(secondsSince(phaseStart, platform.clock.timer())));
    qint64 score = 0;
    if (elapsed != 0) {
        const double rootDirs = double(std::min<qsizetype>(rootNames.size(), 10));
        score = qint64(roundHalfEven(double(files) / elapsed + rootDirs + totalSubdirs / 2.0));
    }
    return score;
}
} // namespace

int diskCycle(ScratchFile &scratch, int phase)
{
    bool created = false;
    int error = scratch.create(phaseLine(phase), created);
    if (error == DosError::None && Phases[phase - 1].readBack) {
        QByteArray data;
        error = scratch.readBack(data, MaxScratchBytes);
        QString readText;
        if (error == DosError::None)
            error = DosTextReader(data).readField(readText);
    }
    // Only a file this cycle made is deleted, also after a failed step.
    if (created) {
        const int deleteError = scratch.remove();
        if (error == DosError::None)
            error = deleteError;
    }
    return error;
}

void diskTest(AppContext &context)
{
    const AppState &state = context.state;
    DrawingSurface &window = context.windows.testVideo().surface();
    window.setBackColour(palette16(15));
    window.setForeColour(palette16(1));
    window.setCurrentPosition(1, 1);

    const QString drive = state.testDrive.toUpper();
    const bool writable = state.readOnlyDrive.isEmpty() || state.readOnlyDrive.toUpper() != drive;
    if (writable) {
        window.print(QStringLiteral(" Testing Diskdrive ") + drive +
                     QStringLiteral("...\r(Do not move Mouse)\rRead/Write 0.512kb blocks..."));
    } else {
        window.print(QStringLiteral(" Testing Read-Only Device ") + drive +
                     QStringLiteral("...\rThis can take a minute or so.\rOne moment........\r"
                                    "(Do not move Mouse)"));
    }
    window.refreshNow();
    // A writable drive's phases each take their start once their scratch file is ready.
    const qint64 score = writable ? writableDriveScore(context, drive)
                                  : readOnlyDeviceScore(context, context.platform.clock.timer());
    if (score < 0)
        return;
    if (!acceptScore(context.results.disk[CURRENT], double(score)))
        window.clear();
}
