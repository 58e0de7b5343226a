#include "windowframe.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
enum : quint32 {
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,
    FunctionMove = 1u << 2,
    DecorBorder = 1u << 1,
};

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    return x11 ? x11->connection() : nullptr;
}

// Whether a window manager runs: it names its window on the root window.
bool windowManagerRuns(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return runs;
}

void writeMotifHints(QWidget &window, const MotifWmHints &hints)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.windowHandle())
        return;
    static const xcb_atom_t atom = internAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom, atom,
                        32, hints.size(), hints.data());
    xcb_flush(connection);
}

// Writes the hints when the window is about to be mapped, after Qt wrote its own.
class ControlBoxRemover : public QObject
{
public:
    explicit ControlBoxRemover(QWidget &window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            writeMotifHints(m_window,
                            noControlBoxHints(m_window.windowFlags() & Qt::FramelessWindowHint));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
};
void applySize(QWidget &window, QSize size, bool fixed)
{
    if (fixed)
        window.setFixedSize(size);
    else
        window.resize(size);
}

// The height the main window's layout gives its menu bar at width.
int menuBarHeight(QWidget &window, int width)
{
    auto *main = qobject_cast<QMainWindow *>(&window);
    QWidget *bar = main ? main->menuWidget() : nullptr;
    if (!bar || bar->isHidden())
        return 0;
    int height = bar->heightForWidth(qMax(width, bar->minimumWidth()));
    if (height < 0)
        height = bar->sizeHint().height();
    return qMax(height, bar->minimumSizeHint().height());
}

// Adds the menu bar and the caption strip to the client size at the first show, when the
// menu bar has its items and is shown.
class ClientSizer : public QObject
{
public:
    ClientSizer(QWidget &window, QSize client, bool fixed)
        : QObject(&window), m_window(window), m_client(client), m_fixed(fixed)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !m_sized) {
            m_sized = true;
            const QMargins margins = m_window.contentsMargins();
            const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom());
            // A size given since then stays.
            if (m_window.size() == m_client + around)
                applySize(m_window,
                          m_client + around + QSize(0, menuBarHeight(m_window, m_client.width())),
                          m_fixed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    QSize m_client;
    bool m_fixed;
    bool m_sized = false;
};

// Asks for the frame's place when the native window is about to be mapped, after every
// resize of the first show (a resize asks for the client's place again): the window
// manager then puts its frame there. Qt places the client area, with a frame it does not
// know before the window is framed.
class OutsidePlacer : public QObject
{
public:
    OutsidePlacer(QWidget &window, QPoint topLeft)
        : QObject(&window), m_window(window), m_topLeft(topLeft)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || m_placed)
            return QObject::eventFilter(watched, event);
        QWindow *native = m_window.windowHandle();
        if (watched == &m_window && native) {
            native->installEventFilter(this);
        } else if (watched == native) {
            m_placed = true;
            native->setFramePosition(m_topLeft);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    QPoint m_topLeft;
    bool m_placed = false;
};

// Covers the work area once the window manager drops the maximised state the window asked
// for (evilwm does, when it maps the window).
class MaximisedKeeper : public QObject
{
public:
    explicit MaximisedKeeper(QWidget &window) : QObject(&window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowStateChange &&
            !(m_window.windowState() & Qt::WindowMaximized)) {
            m_window.removeEventFilter(this);
            m_window.setGeometry(m_window.screen()->availableGeometry());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
};

// The title colours of the palette; dimmed by the window colour while another window of
// the program is active.
QColor captionColour(bool active)
{
    const QPalette colours = QGuiApplication::palette();
    const QColor title = colours.color(QPalette::Active, QPalette::Highlight);
    if (active)
        return title;
    const QColor window = colours.color(QPalette::Active, QPalette::Window);
    return QColor((title.red() + window.red()) / 2, (title.green() + window.green()) / 2,
                  (title.blue() + window.blue()) / 2);
}

// The caption as the window manager would draw it, without its buttons.
class CaptionStrip : public QWidget
{
public:
    explicit CaptionStrip(QWidget &window) : QWidget(&window)
    {
        setObjectName(QStringLiteral("OwnCaption"));
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        setFont(bold);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, window.width(), QFontMetrics(bold).height() + 6);
        // The active window changes without an event to the windows it did not concern.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, qOverload<>(&QWidget::update));
    }

    // Active unless another window of the program is: a window that takes no focus (the
    // test window) is shown as active while the program is in the background.
    bool drawnActive() const
    {
        const QWidget *active = QApplication::activeWindow();
        return !active || active == window();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The title colours also on a disabled window: it still has its caption.
        const QPalette colours = QGuiApplication::palette();
        QPainter painter(this);
        painter.fillRect(rect(), captionColour(drawnActive()));
        painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
        const QString caption = window()->windowTitle();
        // Never elided: a caption wider than the strip keeps its start.
        const bool fits = fontMetrics().horizontalAdvance(caption) <= width() - 8;
        painter.drawText(rect().adjusted(4, 0, -4, 0),
                         Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft), caption);
    }
};

// Makes room for the strip at the first show, when the window has its children, and
// turns a press on the strip into a move by the window manager, or, where the window
// system takes no such request (no window manager, or one without it), into a move of the
// window by the drag itself. The mouse is taken from the native window, because a
// disabled window's widgets get no mouse events.
class OwnCaption : public QObject
{
public:
    explicit OwnCaption(QWidget &window)
        : QObject(&window), m_window(window), m_strip(new CaptionStrip(window))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            if (event->type() == QEvent::Show && !m_placed)
                makeRoom();
            else if (event->type() == QEvent::Resize)
                m_strip->resize(m_window.width(), m_strip->height());
            else if (event->type() == QEvent::WindowTitleChange)
                m_strip->update();
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() != Qt::LeftButton || press->position().y() >= m_strip->height())
                return QObject::eventFilter(watched, event);
            auto *native = static_cast<QWindow *>(watched);
            if (!native->startSystemMove()) {
                m_dragging = true;
                m_grip = press->globalPosition().toPoint() - native->position();
            }
            return true;
        } else if (m_dragging && event->type() == QEvent::MouseMove) {
            // The client's place: the frame, whatever Qt knows of it, comes along.
            static_cast<QWindow *>(watched)->setPosition(
                static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grip);
            return true;
        } else if (m_dragging && event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void makeRoom()
    {
        m_placed = true;
        const int height = m_strip->height();
        for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != m_strip && !child->isWindow())
                child->move(child->pos() + QPoint(0, height));
        }
        // Before the margins: a window with a layout grows to its new minimum with them.
        const QSize grown = m_window.size() + QSize(0, height);
        // Children in a layout go below the strip, the others were moved.
        m_window.setContentsMargins(m_window.contentsMargins() + QMargins(0, height, 0, 0));
        applySize(m_window, grown, m_window.minimumSize() == m_window.maximumSize());
        m_strip->setGeometry(0, 0, m_window.width(), height);
        m_strip->raise();
        if (QWindow *native = m_window.windowHandle())
            native->installEventFilter(this);
    }

    QWidget &m_window;
    CaptionStrip *m_strip;
    bool m_placed = false;
    bool m_dragging = false;
    QPoint m_grip; // the press, from the client area's top-left
};
} // namespace

MotifWmHints noControlBoxHints(bool frameless)
{
    // Openbox maximises no window whose functions are named, whichever they are.
    if (frameless)
        return {HintsDecorations, 0, 0, 0, 0};
    return {HintsFunctions | HintsDecorations, FunctionMove, DecorBorder, 0, 0};
}

void addOwnCaption(QWidget &window)
{
    window.installEventFilter(new OwnCaption(window));
}

void removeControlBox(QWidget &window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    const Qt::WindowFlags kept =
        flags & (Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    const bool captioned = !(flags & Qt::FramelessWindowHint);
    const QString platform = QGuiApplication::platformName();
    const bool wayland = platform.startsWith(QLatin1String("wayland"));
    window.setWindowFlags(kept | Qt::CustomizeWindowHint |
                          (captioned ? Qt::WindowTitleHint : Qt::WindowFlags()) |
                          (wayland ? Qt::FramelessWindowHint : Qt::WindowFlags()));
    window.installEventFilter(new ControlBoxRemover(window));
    // The offscreen platform draws no frame.
    if (captioned && (platform == QLatin1String("xcb") || wayland))
        addOwnCaption(window);
}

void showWithoutTakingKeyboard(QWidget &window)
{
    const bool xwayland = QGuiApplication::platformName() == QLatin1String("xcb") &&
                          (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                           qgetenv("XDG_SESSION_TYPE") == "wayland");
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus, !xwayland);
}

void moveOutside(QWidget &window, QPoint topLeft)
{
    window.move(topLeft);
    window.installEventFilter(new OutsidePlacer(window, topLeft));
}

void setClientSize(QWidget &window, QSize client, bool fixed)
{
    applySize(window, client, fixed);
    window.installEventFilter(new ClientSizer(window, client, fixed));
}

void showMaximisedWindow(QWidget &window)
{
    window.showMaximized();
    // Under X11 without a window manager nothing maximises it.
    xcb_connection_t *connection = x11Connection();
    if (connection && !windowManagerRuns(connection))
        window.setGeometry(window.screen()->availableGeometry());
    else if (connection)
        window.installEventFilter(new MaximisedKeeper(window));
}
