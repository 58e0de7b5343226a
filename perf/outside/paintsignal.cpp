// Preloaded into a started program where no X server shows its paints (offscreen): writes
// one byte to the descriptor named by TKW_PAINT_FD once the first paint of a window is done.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <unistd.h>

namespace {
class PaintSignal : public QObject
{
public:
    explicit PaintSignal(int fd) : m_fd(fd) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_fd >= 0 && event->type() == QEvent::Paint) {
            const int fd = m_fd;
            m_fd = -1;
            // After the paint and the flush of the backing store that follow this event.
            QTimer::singleShot(0, [fd] {
                const char done = 1;
                [[maybe_unused]] const ssize_t written = ::write(fd, &done, 1);
                ::close(fd);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_fd;
};

void install()
{
    const char *fd = std::getenv("TKW_PAINT_FD");
    if (fd == nullptr)
        return;
    qApp->installEventFilter(new PaintSignal(std::atoi(fd)));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
