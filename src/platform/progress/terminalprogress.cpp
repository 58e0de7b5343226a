/*
 * Keeps one progress line on a terminal by erasing and rewriting it with plain write() calls.
 * forStandardError() decides whether there is a line at all; after that show() replaces it, and
 * clear(), also run by the destructor, wipes it if m_shown says it is there.
 */
#include "terminalprogress.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Interrupted by a signal before a byte went out: the same bytes are tried again. Other
        // errors drop the rest silently.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

int columnsOf(int fd)
{
    winsize size = {};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    // Also reached when the terminal reports a width of 0, which would cut the line to nothing.
    return 80;
}

bool sameTerminal(int a, int b)
{
    struct stat sa;
    struct stat sb;
    // st_rdev identifies the device, so descriptors opened separately on one terminal still match.
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// Carriage return, then erase to the end of the line.
const QByteArray ClearLine = QByteArrayLiteral("\r\x1b[K");
} // namespace

TerminalProgress::TerminalProgress(int fd) : m_fd(fd) {}

TerminalProgress::~TerminalProgress()
{
    clear();
}

void TerminalProgress::show(double, const QString &line)
{
    // One column stays free: a line that fills the last one wraps on some terminals.
    const QString shown = line.left(qMax(0, columnsOf(m_fd) - 1));
    writeAll(m_fd, ClearLine + shown.toUtf8());
    m_shown = true;
}

void TerminalProgress::clear()
{
    if (!m_shown)
        return;
    writeAll(m_fd, ClearLine);
    m_shown = false;
}

std::unique_ptr<ProgressReport> TerminalProgress::forStandardError(bool jsonOnStandardOutput)
{
    if (::isatty(STDERR_FILENO) != 1)
        return std::make_unique<NoProgress>();
    if (jsonOnStandardOutput && ::isatty(STDOUT_FILENO) == 1 &&
        sameTerminal(STDOUT_FILENO, STDERR_FILENO))
        return std::make_unique<NoProgress>();
    return std::make_unique<TerminalProgress>(STDERR_FILENO);
}
