// Start-up measured from outside: the real executable and Qt's one-button program (built
// beside it, perf/outside/) are started in turns from a program folder of their own; the
// first paint is seen through the X server's DAMAGE events, or offscreen through a
// preloaded module that signals a pipe, and the peak memory is the child's getrusage.
#include "perfmeasures.h"
#include "rounds.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
using Clock = std::chrono::steady_clock;
// The limit for one start to show its first paint, on the X server and offscreen alike.
constexpr int TimeoutMs = 20000;

// The DAMAGE extension spoken over plain xcb: query the version (which the extension
// asks for first), then one damage object on the root window, which reports what is
// drawn into every window on the screen.
xcb_extension_t damageExtension = {"DAMAGE", 0};

// Owns one X connection and reports drawing by any client on the screen, not just by the program
// under test. That is why settle() has to run between two starts. The constructor returns early
// when a step fails and leaves m_ready false, so ready() is to be asked before anything is waited
// for.
class DamageWatch
{
public:
    DamageWatch()
    {
        // xcb_connect() returns an object even when it fails, so the destructor can disconnect
        // without a null check.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_query_extension_reply_t *extension =
            xcb_get_extension_data(m_connection, &damageExtension);
        if (extension == nullptr || !extension->present)
            return;
        // The server hands out extension event numbers at run time. DamageNotify is the
        // extension's first event, so this number alone identifies it.
        m_firstEvent = extension->first_event;
        // Laid out as the request goes over the wire. xcb fills in the first three fields when it
        // sends, so they stay 0 here; the last two ask for version 1.1.
        struct
        {
            uint8_t major, minor;
            uint16_t length;
            uint32_t clientMajor, clientMinor;
        } version{0, 0, 0, 1, 1};
        if (!send(&version, sizeof version, 0, false))
            return;
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        struct
        {
            uint8_t major, minor;
            uint16_t length;
            uint32_t damage, drawable;
            uint8_t level, pad[3];
        } create{0, 0, 0, xcb_generate_id(m_connection), root, 0 /* raw rectangles */, {}};
        m_ready = send(&create, sizeof create, 1, true);
        // xcb only queues the request above; the flush sends it to the server.
        xcb_flush(m_connection);
        m_windowManager = windowManagerRuns(root);
    }
    ~DamageWatch() { xcb_disconnect(m_connection); }
    bool ready() const { return m_ready; }
    bool windowManager() const { return m_windowManager; }

    // Lets what was drawn before pass, until nothing has been drawn for quietMs.
    void settle(int quietMs)
    {
        // Each report starts the quiet time over, so settle(150) returns 150 ms after the last
        // drawing.
        while (nextDamage(quietMs))
            ;
    }

    // Waits for the first drawing of at least 64 x 64 pixels in one go: a window's
    // content, not a frame's title bar or border.
    bool waitForPaint()
    {
        const auto end = Clock::now() + std::chrono::milliseconds(TimeoutMs);
        while (Clock::now() < end) {
            const std::optional<std::array<uint16_t, 2>> size = nextDamage(TimeoutMs);
            // Both sides must reach 64: a title bar of 800 x 24 is passed over, a content of 640 x
            // 400 counts.
            if (size && (*size)[0] >= 64 && (*size)[1] >= 64)
                return true;
        }
        return false;
    }

private:
    // Sends one request of the extension. A void request returns true as soon as it is queued; the
    // others wait for the reply and return false when an error comes instead.
    bool send(void *request, size_t size, uint8_t opcode, bool isVoid)
    {
        // xcb_send_request() uses the two entries before the pointer it is given for itself, so
        // the request starts at parts[2].
        iovec parts[4];
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        parts[3].iov_base = nullptr;
        parts[3].iov_len = 0;
        xcb_protocol_request_t info{1, &damageExtension, opcode, isVoid};
        // A checked request gets its error from xcb_wait_for_reply(). The error of an unchecked
        // one arrives among the events, where nextDamage() drops it.
        const unsigned int sequence =
            xcb_send_request(m_connection, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &info);
        if (isVoid)
            return true;
        xcb_generic_error_t *error = nullptr;
        void *reply = xcb_wait_for_reply(m_connection, sequence, &error);
        std::free(error);
        std::free(reply);
        return reply != nullptr;
    }

    bool windowManagerRuns(xcb_window_t root)
    {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 asks for the atom only if it already exists. Where no client ever made it, the
        // atom is 0, the property request fails and the result is false.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, sizeof name - 1, name), nullptr);
        if (atom == nullptr)
            return false;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A root window without the property still gives a reply, but one of length 0.
        const bool runs = property != nullptr && xcb_get_property_value_length(property) > 0;
        std::free(property);
        std::free(atom);
        return runs;
    }

    // The width and height of the next damage reported within waitMs.
    std::optional<std::array<uint16_t, 2>> nextDamage(int waitMs)
    {
        // Fixed once, so events of other kinds do not lengthen the wait.
        const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            // The queue is emptied before poll(), because xcb may already have read events off the
            // socket and poll() would not wake for those.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                // The top bit only marks events sent by another client, so it is masked off.
                const bool damage = (event->response_type & 0x7f) == m_firstEvent;
                // x and y take two bytes each from byte 16, so four bytes from 20 give width and
                // height. They are copied before the event is freed.
                std::array<uint16_t, 2> size{};
                // DamageNotify: its area (x, y, width, height) at byte 16.
                std::memcpy(size.data(), reinterpret_cast<const char *>(event) + 20, 4);
                std::free(event);
                if (damage)
                    return size;
            }
            const int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0 || xcb_connection_has_error(m_connection))
                return std::nullopt;
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, left);
        }
    }

    xcb_connection_t *m_connection = nullptr;
    uint8_t m_firstEvent = 0;
    bool m_ready = false;
    bool m_windowManager = false;
};

// What one start gave; both stay 0 when it showed no paint.
struct Run
{
    double milliseconds = 0;
    double peakKiB = 0;
};

// A program folder of its own: the executables and the shipped data, and where asked
// 10 000 benchmark files beside them. TKW_PERF_PROGRAM names the executable of another
// build to measure in place of this one's (a build before a change).
bool makeProgramFolder(const QString &folder, int benchmarkFiles)
{
    const QString executable = qEnvironmentVariableIsEmpty("TKW_PERF_PROGRAM")
                                   ? QStringLiteral(TKW_EXECUTABLE)
                                   : qEnvironmentVariable("TKW_PERF_PROGRAM");
    // The data files come from beside the chosen executable, so another build is measured with its
    // own. The one-button program is always this build's.
    const QString built = QFileInfo(executable).path();
    QDir().mkpath(folder + QStringLiteral("/WINDOWS"));
    // QFile::copy() does not overwrite, so the folder must not hold these files yet.
    bool fine = QFile::copy(executable, folder + QStringLiteral("/tkwbench")) &&
                QFile::copy(QStringLiteral(TKW_ONEBUTTON), folder + QStringLiteral("/onebutton"));
    for (const char *name : {"REF486.TKW", "TKWBENCH.INI"})
        fine = fine && QFile::copy(built + QLatin1Char('/') + QLatin1String(name),
                                   folder + QLatin1Char('/') + QLatin1String(name));
    // The printer and sound module and the trend chart's, in the builds that have them.
    for (const char *module : {"tkwbench-devices.so", "tkwbench-charts.so"})
        QFile::copy(built + QLatin1Char('/') + QLatin1String(module),
                    folder + QLatin1Char('/') + QLatin1String(module));
    // Waves, like the modules above, are copied where possible and do not affect the result. Only
    // the two executables, the two data files and the benchmark files decide it.
    for (const QFileInfo &wave :
         QDir(built + QStringLiteral("/WINDOWS")).entryInfoList(QDir::Files))
        QFile::copy(wave.filePath(), folder + QStringLiteral("/WINDOWS/") + wave.fileName());
    for (int i = 0; i < benchmarkFiles; ++i) {
        // Padded to five digits: 42 gives BENCH00042.TKW, and 10000 files end at BENCH09999.TKW.
        QFile file(folder + QStringLiteral("/BENCH%1.TKW").arg(i, 5, 10, QLatin1Char('0')));
        fine = fine && file.open(QIODevice::WriteOnly) && file.write("TKW Benchmark 3.0\r\n") > 0;
    }
    return fine;
}

// Starts one program at a time and sees its first paint in one of two ways, chosen once in the
// constructor. m_damage is null offscreen, so each use of it is behind a check of m_offscreen.
class Starter
{
public:
    Starter()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        m_offscreen = platform.startsWith("offscreen") || qEnvironmentVariableIsEmpty("DISPLAY");
        if (!m_offscreen)
            m_damage = std::make_unique<DamageWatch>();
    }

    bool ready() const { return m_offscreen || m_damage->ready(); }
    QString platformName() const
    {
        if (m_offscreen)
            return QStringLiteral("offscreen");
        return m_damage->windowManager() ? QStringLiteral("X11, window manager")
                                         : QStringLiteral("X11");
    }

    // Starts executable, waits for its first paint, kills it and collects its peak memory. The
    // child is reaped before returning, so two starts never overlap.
    Run run(const QByteArray &executable)
    {
        int paintPipe[2] = {-1, -1};
        std::vector<QByteArray> environment;
        for (char **variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        if (m_offscreen) {
            // Both ends close on exec by default; the child then keeps the write end alone, by
            // clearing its flag.
            if (::pipe2(paintPipe, O_CLOEXEC) != 0)
                return {};
            environment.push_back("LD_PRELOAD=" TKW_PAINTSIGNAL);
            environment.push_back("TKW_PAINT_FD=" + QByteArray::number(paintPipe[1]));
        }
        // These pointers lead into the strings of environment, which must not change from here
        // until the child has called execve().
        std::vector<char *> envp;
        for (QByteArray &variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        char *argv[] = {const_cast<char *>(executable.constData()), nullptr};

        // Taken before the fork, so loading the executable and its libraries counts as start-up.
        // The environment was built earlier and does not count.
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (paintPipe[1] >= 0)
                ::fcntl(paintPipe[1], F_SETFD, 0);
            // The program's messages are dropped, so they do not mix with the progress on stderr.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execve(argv[0], argv, envp.data());
            // Reached only when execve() failed. _exit() leaves out the exit handlers and buffered
            // output that the child copied from this process.
            _exit(127);
        }
        bool painted = false;
        if (m_offscreen) {
            ::close(paintPipe[1]);
            pollfd descriptor{paintPipe[0], POLLIN, 0};
            char byte = 0;
            // The parent has closed its own write end, so a child that dies unpainted gives end of
            // file: poll() returns 1, read() returns 0, and the run fails at once instead of after
            // 20 seconds.
            painted = ::poll(&descriptor, 1, TimeoutMs) == 1 && ::read(paintPipe[0], &byte, 1) == 1;
            ::close(paintPipe[0]);
        } else {
            painted = m_damage->waitForPaint();
        }
        // Taken before the kill and the settling, which are no part of the start-up.
        const auto paintedAt = Clock::now();
        ::kill(pid, SIGKILL);
        int status = 0;
        // wait4() gives the usage of this child alone, where RUSAGE_CHILDREN would give the
        // largest of all children so far. Linux counts ru_maxrss in KiB.
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        // A window that goes away makes others redraw, and that drawing would pass for the first
        // paint of the next start.
        if (!m_offscreen)
            m_damage->settle(150);
        if (!painted) {
            std::fprintf(stderr, "tkw_perf: %s showed no paint\n", executable.constData());
            return {};
        }
        return {std::chrono::duration<double, std::milli>(paintedAt - start).count(),
                double(usage.ru_maxrss)};
    }

private:
    bool m_offscreen = false;
    std::unique_ptr<DamageWatch> m_damage;
};
} // namespace

std::vector<Measure> measureStartUp()
{
    // Both folders are removed with their contents on return, so every start must have ended by
    // then.
    QTemporaryDir plain;
    QTemporaryDir full;
    if (!makeProgramFolder(plain.path(), 0) || !makeProgramFolder(full.path(), 10000)) {
        std::fprintf(stderr, "tkw_perf: could not make the program folders\n");
        return {};
    }
    Starter starter;
    if (!starter.ready()) {
        std::fprintf(stderr, "tkw_perf: the X server has no DAMAGE extension\n");
        return {};
    }
    const QByteArray ours = QFile::encodeName(plain.path() + QStringLiteral("/tkwbench"));
    const QByteArray oursFull = QFile::encodeName(full.path() + QStringLiteral("/tkwbench"));
    const QByteArray bare = QFile::encodeName(plain.path() + QStringLiteral("/onebutton"));
    // Each kind first, second and last in turn, so that a busier stretch falls on all.
    const QByteArray *kinds[] = {&ours, &oursFull, &bare};
    // A multiple of three, so each kind comes first, second and last five times.
    constexpr int Rounds = 15;
    std::vector<Run> runs[3];
    starter.run(bare); // the first start also fills the file cache
    starter.run(ours);
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < 3; ++i) {
            // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1.
            const int kind = (round + i) % 3;
            runs[kind].push_back(starter.run(*kinds[kind]));
        }
    }
    const auto field = [&](int kind, double Run::*member) {
        std::vector<double> values;
        for (const Run &run : runs[kind])
            values.push_back(run.*member);
        return values;
    };
    // Each round adds one entry to every kind, a failed start included, so the same index means
    // the same round. Ratios of 1.1, 1.4 and 1.2 give 1.2.
    const auto ratioOf = [&](int a, int b, double Run::*member) {
        std::vector<double> ratios;
        for (int round = 0; round < Rounds; ++round)
            ratios.push_back(runs[a][round].*member / runs[b][round].*member);
        return median(ratios);
    };
    const auto ms = &Run::milliseconds;
    const auto kib = &Run::peakKiB;
    const QString where = starter.platformName();
    std::vector<Measure> measures;
    Measure time{QStringLiteral("Start-up to first paint, ") + where,
                 median(field(0, ms)),
                 median(field(2, ms)),
                 QStringLiteral("ms"),
                 1.3,
                 false};
    // Takes the place of the quotient of the two medians, which may come from different rounds.
    time.ratio = ratioOf(0, 2, ms);
    measures.push_back(time);
    Measure timeFull{QStringLiteral("Start-up, 10 000 files, ") + where,
                     median(field(1, ms)),
                     median(field(2, ms)),
                     QStringLiteral("ms"),
                     1.3,
                     false};
    timeFull.ratio = ratioOf(1, 2, ms);
    measures.push_back(timeFull);
    // Both sides are the program itself, so this row shows what the benchmark files alone cost:
    // from 200 ms, the goal allows 210 ms.
    Measure growth{QStringLiteral("Start-up, 10 000 files against none"),
                   median(field(1, ms)),
                   median(field(0, ms)),
                   QStringLiteral("ms"),
                   1.05,
                   false};
    growth.ratio = ratioOf(1, 0, ms);
    measures.push_back(growth);
    // With 40000 KiB for the one-button program, the goal allows 46000 KiB.
    Measure memory{QStringLiteral("Start-up peak memory, ") + where,
                   median(field(0, kib)),
                   median(field(2, kib)),
                   QStringLiteral("KiB"),
                   1.15,
                   false};
    memory.ratio = ratioOf(0, 2, kib);
    measures.push_back(memory);
    Measure memoryFull{QStringLiteral("Start-up peak memory, 10 000 files"),
                       median(field(1, kib)),
                       median(field(2, kib)),
                       QStringLiteral("KiB"),
                       1.15,
                       false};
    memoryFull.ratio = ratioOf(1, 2, kib);
    measures.push_back(memoryFull);
    return measures;
}
