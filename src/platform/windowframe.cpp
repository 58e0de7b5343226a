#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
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
    DecorTitle = 1u << 3,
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
} // namespace

MotifWmHints noControlBoxHints(bool frameless)
{
    return {HintsFunctions | HintsDecorations, FunctionMove,
            frameless ? 0u : DecorBorder | DecorTitle, 0, 0};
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
}

void setOuterSize(QWidget &window, QSize outer, bool fixed)
{
    setClientSize(window, outer, fixed);
    window.installEventFilter(new OuterSizeKeeper(window, outer, fixed));
}
