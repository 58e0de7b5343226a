#pragma once

#include <QPoint>
#include <QSize>

#include <array>

class QWidget;

// The five values of the _MOTIF_WM_HINTS property: flags, functions, decorations, input
// mode and status.
using MotifWmHints = std::array<quint32, 5>;

// What a window without a control box asks of a window manager that reads Motif hints:
// moving as its only function, and a border only as decorations. A frameless window (the
// maximised monitor test) asks for no decorations only, so it can be maximised. A window
// manager's title bar brings its buttons along whatever the functions say, so the window
// draws its caption itself (addOwnCaption).
MotifWmHints noControlBoxHints(bool frameless);

// Takes the control box off window: its flags keep the window type and the caption (or
// no frame at all) and lose the system menu and the minimise, maximise and close buttons.
// Under X11 the Motif hints are written again at every show, because Qt writes its own.
// A window with a caption gets its own caption strip; under Wayland it is frameless
// besides, since the compositor's or Qt's title bar would bring the buttons back.
void removeControlBox(QWidget &window);

// Gives window a caption strip of its own ("OwnCaption") along its top, in the title
// colours (dimmer while another window of the program is active), with the whole caption
// in it; dragging it moves the window. At the first show the window's children move down
// by the strip's height and the window grows by it, so its client area keeps its size.
void addOwnCaption(QWidget &window);

// Asks that window be shown without taking the keyboard from the window that has it.
// Under XWayland the window accepts the input focus all the same: compositors such as
// sway hand a window the keyboard whatever it asks, and where it refuses the focus they
// take the X input focus from every window, so keys would reach no window at all.
void showWithoutTakingKeyboard(QWidget &window);

// Places window so that its outside, the window manager's frame included, has its top-left
// at topLeft. Under Wayland the compositor places windows, wherever they ask.
void moveOutside(QWidget &window, QPoint topLeft);

// Sizes window so that its client area, below the menu bar of a main window (and below
// the caption strip, which addOwnCaption adds), is client: the window manager's frame
// comes around it. A fixed window cannot be resized by the user.
void setClientSize(QWidget &window, QSize client, bool fixed);

// Shows window maximised; under X11, where no window manager maximises it, it covers the
// work area by itself.
void showMaximisedWindow(QWidget &window);
