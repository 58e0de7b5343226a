#include "perfmeasures.h"
#include "rounds.h"

#include "bench/disktest.h"
#include "platform/dosfilesystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {
struct PhaseWork
{
    QByteArray line;
    bool readBack;
};

// What each phase's cycle writes and whether it reads it back.
const PhaseWork Work[] = {
    {"TKW\r\n", true},
    {QByteArray(1024, ' ') + "\r\n", true},
    {QByteArray(17000, ' ') + "\r\n", false},
};

// The cycle of a phase in plain POSIX calls.
bool bareCycle(const QByteArray &path, const PhaseWork &work)
{
    static char buffer[65536];
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool fine = ::write(fd, work.line.constData(), size_t(work.line.size())) == work.line.size();
    fine = ::close(fd) == 0 && fine;
    if (fine && work.readBack) {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        fine = ::read(fd, buffer, sizeof buffer) == work.line.size();
        fine = ::close(fd) == 0 && fine;
    }
    return ::unlink(path.constData()) == 0 && fine;
}
} // namespace

std::vector<Measure> measureDiskCycles()
{
    // The test drive C: is a fresh directory, and the bare cycles' scratch file is in a
    // sibling of the same length, so that the DOS view's watch on its directory (see
    // DirectoryIndex) costs only the program. TMPDIR picks the file system (/dev/shm: tmpfs).
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("dos"));
    const QString bare = dir.filePath(QStringLiteral("raw"));
    QDir().mkpath(drive);
    QDir().mkpath(bare);
    DosFileSystem fs({Drive{QLatin1Char('C'), drive, QString()}});
    std::vector<Measure> measures;
    for (int phase = 1; phase <= 3; ++phase) {
        ScratchFile scratch;
        if (fs.openScratch(QStringLiteral("C:TKW&# ") + QString::number(phase), scratch) != 0)
            return {};
        const QByteArray hostPath =
            QFile::encodeName(bare + QStringLiteral("/TKW&# ") + QString::number(phase));
        const Rates rates = interleavedRates(
            9, 0.4, 50, [&] { return diskCycle(scratch, phase) == 0; },
            [&] { return bareCycle(hostPath, Work[phase - 1]); });
        measures.push_back({QStringLiteral("disk cycles, phase %1").arg(phase), rates.ours,
                            rates.bare, "cycles per s", 0.95, true, rates.ratio});
    }
    return measures;
}
