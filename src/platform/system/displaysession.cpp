#include "displaysession.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

namespace {
bool x11Answers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// As libwayland finds the compositor: WAYLAND_SOCKET, or WAYLAND_DISPLAY as a path or a
// name in XDG_RUNTIME_DIR ("wayland-0" when unset).
bool waylandAnswers()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

bool answers(const QByteArray &platform)
{
    if (platform.startsWith("wayland"))
        return waylandPluginInstalled() && waylandAnswers();
    if (platform.startsWith("xcb"))
        return x11Answers();
    return true;
}
} // namespace

bool chooseReachableDisplay()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (!asked.isEmpty() && !asked.startsWith("xcb") && !asked.startsWith("wayland"))
        return true;
    // Without a choice of the user's, Wayland where the session names a compositor, as
    // Debian's Qt does, else X11 (also an XWayland server).
    QList<QByteArray> candidates = asked.split(';');
    if (asked.isEmpty()) {
        candidates = {"xcb"};
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            candidates.prepend("wayland");
    }
    for (const QByteArray &platform : candidates) {
        if (answers(platform)) {
            qputenv("QT_QPA_PLATFORM", platform);
            return true;
        }
    }
    return false;
}

void nameWindowsAfterDesktopEntry(const char *entryId)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(entryId));
    // The xcb platform takes WM_CLASS's instance part from here and its class part from
    // the application name.
    qputenv("RESOURCE_NAME", entryId);
    QCoreApplication::setApplicationName(QString::fromLatin1(entryId));
}

namespace {
// The kinds of widget a desktop theme gives fonts of their own.
constexpr const char *WidgetKinds[] = {"QMenuBar",        "QMenu",
                                       "QMessageBox",     "QLabel",
                                       "QAbstractButton", "QPushButton",
                                       "QCheckBox",       "QRadioButton",
                                       "QGroupBox",       "QLineEdit",
                                       "QTextEdit",       "QPlainTextEdit",
                                       "QComboBox",       "QAbstractItemView",
                                       "QListView",       "QHeaderView",
                                       "QTipLabel",       "QStatusBar",
                                       "QToolButton",     "QDockWidgetTitle",
                                       "QTabBar"};

QFont programFont()
{
    // MS Sans Serif 8.25 pt, the windows' font where they give none, has this stand-in.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

bool programFontsInPlace(const QFont &font)
{
    if (QApplication::font() != font)
        return false;
    for (const char *kind : WidgetKinds) {
        if (QApplication::font(kind) != font)
            return false;
    }
    return true;
}

void applyProgramFonts(const QFont &font)
{
    QApplication::setFont(font);
    // A desktop theme also sets fonts per kind of widget; these override it.
    for (const char *kind : WidgetKinds)
        QApplication::setFont(font, kind);
}

// Platform themes (qt6ct, KDE's) set the application's font after the program has set its
// own, from an event queued at start and again whenever the desktop's settings change;
// that also wipes the fonts of every kind. Once the theme is done, the program's own
// fonts go back.
class ProgramFontKeeper final : public QObject
{
public:
    explicit ProgramFontKeeper(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationFontChange && watched == parent() && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    const QFont font = programFont();
                    if (!programFontsInPlace(font))
                        applyProgramFonts(font);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_pending = false;
};
} // namespace

void useProgramFonts()
{
    applyProgramFonts(programFont());
    static QPointer<ProgramFontKeeper> keeper;
    if (!keeper) {
        keeper = new ProgramFontKeeper(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keeper);
    }
}
