#include "perfmeasures.h"
#include "rounds.h"

#include "bench/disktest.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/fileoperations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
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

// count empty files beside the scratch files, as a folder of many files holds them.
void fillFolder(const QString &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(dir + QStringLiteral("/entry%1.dat").arg(i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
    }
}

// Takes every inotify instance the user has left, as file watchers of other programs do;
// the instances go when the object goes.
class NoChangeNotes
{
public:
    NoChangeNotes()
    {
        for (int fd; (fd = ::inotify_init1(IN_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    ~NoChangeNotes()
    {
        for (int fd : m_taken)
            ::close(fd);
    }

private:
    std::vector<int> m_taken;
};

// The program's cycles of each phase against the bare loop's, each in a folder of entries
// others; the bare loop's folder is a twin of the same length, filled alike, so that both
// names sit alike in the folders' hash trees.
std::vector<Measure> measureIn(const QString &what, int entries, const std::vector<int> &phases)
{
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("dos"));
    const QString twin = dir.filePath(QStringLiteral("raw"));
    for (const QString &folder : {drive, twin}) {
        QDir().mkpath(folder);
        fillFolder(folder, entries);
    }
    HostFileOperations host;
    DosFileSystem fs({Drive{QLatin1Char('C'), drive, QString()}}, QLatin1Char('C'), host);
    std::vector<Measure> measures;
    for (int phase : phases) {
        // Made ready, leftovers removed, before the clock starts, as the test does.
        ScratchFile scratch;
        if (fs.openScratch(QStringLiteral("C:TKW&# ") + QString::number(phase), QByteArrayView(),
                           scratch) != 0)
            return {};
        const QByteArray hostPath =
            QFile::encodeName(twin + QStringLiteral("/TKW&# ") + QString::number(phase));
        const Rates rates = interleavedRates(
            9, 0.4, 50, [&] { return diskCycle(scratch, phase) == 0; },
            [&] { return bareCycle(hostPath, Work[phase - 1]); });
        measures.push_back({QStringLiteral("disk phase %1%2").arg(phase).arg(what), rates.ours,
                            rates.bare, "cycles per s", 0.97, true, rates.ratio});
    }
    return measures;
}
} // namespace

// TMPDIR picks the file system (/dev/shm: tmpfs).
std::vector<Measure> measureDiskCycles()
{
    std::vector<Measure> measures = measureIn(QString(), 0, {1, 2, 3});
    for (const Measure &m : measureIn(QStringLiteral(", 20,000 entries"), 20000, {1}))
        measures.push_back(m);
    const NoChangeNotes taken;
    for (const Measure &m : measureIn(QStringLiteral(", 20k, no inotify"), 20000, {1}))
        measures.push_back(m);
    return measures;
}
