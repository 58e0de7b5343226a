#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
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

xcb_atom_t motifHintsAtom(xcb_connection_t *connection)
{
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void writeMotifHints(QWidget &window, const MotifWmHints &hints)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.windowHandle())
        return;
    static const xcb_atom_t atom = motifHintsAtom(connection);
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
void setClientSize(QWidget &window, QSize size, bool fixed)
{
    if (fixed)
        window.setFixedSize(size);
    else
        window.resize(size);
}

// Fits the client size to the frame the first time the window manager reports one, which
// comes with the move of the window into its frame.
class OuterSizeKeeper : public QObject
{
public:
    OuterSizeKeeper(QWidget &window, QSize outer, bool fixed)
        : QObject(&window), m_window(window), m_outer(outer), m_fixed(fixed)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool framing = event->type() == QEvent::Show || event->type() == QEvent::Move;
        if (!m_fitted && watched == &m_window && framing && m_window.windowHandle()) {
            const QMargins frame = m_window.windowHandle()->frameMargins();
            if (!frame.isNull()) {
                m_fitted = true;
                // A size given since then stays.
                if (m_window.size() == m_outer)
                    setClientSize(m_window, m_outer.shrunkBy(frame).expandedTo(QSize(1, 1)),
                                  m_fixed);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    QSize m_outer;
    bool m_fixed;
    bool m_fitted = false;
};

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
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The active colours also on a disabled window: it still has its caption.
        const QPalette colours = QGuiApplication::palette();
        QPainter painter(this);
        painter.fillRect(rect(), colours.color(QPalette::Active, QPalette::Highlight));
        painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
        const QString caption = window()->windowTitle();
        // Never elided: a caption wider than the strip keeps its start.
        const bool fits = fontMetrics().horizontalAdvance(caption) <= width() - 8;
        painter.drawText(rect().adjusted(4, 0, -4, 0),
                         Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft), caption);
    }
};

// Makes room for the strip at the first show, when the window has its children, and
// turns a press on the strip into a move by the window manager. The press is taken from
// the native window, because a disabled window's widgets get no mouse events.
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
            if (press->button() == Qt::LeftButton && press->position().y() < m_strip->height())
                return static_cast<QWindow *>(watched)->startSystemMove();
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
        bool outerSized = false;
        for (QObject *child : m_window.children())
            outerSized = outerSized || dynamic_cast<OuterSizeKeeper *>(child);
        if (!outerSized && m_window.minimumSize() == m_window.maximumSize())
            m_window.setFixedSize(grown);
        else if (!outerSized)
            m_window.resize(grown);
        m_strip->setGeometry(0, 0, m_window.width(), height);
        m_strip->raise();
        if (QWindow *native = m_window.windowHandle())
            native->installEventFilter(this);
    }

    QWidget &m_window;
    CaptionStrip *m_strip;
    bool m_placed = false;
};
} // namespace

MotifWmHints noControlBoxHints(bool frameless)
{
    return {HintsFunctions | HintsDecorations, FunctionMove, frameless ? 0u : DecorBorder, 0, 0};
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
    window.setWindowFlags(
        kept | Qt::CustomizeWindowHint |
        (flags & Qt::FramelessWindowHint ? Qt::WindowFlags() : Qt::WindowTitleHint));
    window.installEventFilter(new ControlBoxRemover(window));
    // Other platforms draw no frame (offscreen) or their own (Wayland).
    if (!(flags & Qt::FramelessWindowHint) && QGuiApplication::platformName() == "xcb")
        addOwnCaption(window);
}

void setOuterSize(QWidget &window, QSize outer, bool fixed)
{
    setClientSize(window, outer, fixed);
    window.installEventFilter(new OuterSizeKeeper(window, outer, fixed));
}
