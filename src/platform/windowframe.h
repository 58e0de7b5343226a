#pragma once

#include <QSize>

#include <array>

class QWidget;

// The five values of the _MOTIF_WM_HINTS property: flags, functions, decorations, input
// mode and status.
using MotifWmHints = std::array<quint32, 5>;

// What a window without a control box asks of a window manager that reads Motif hints:
// moving as its only function, and a border only (nothing for a frameless window) as
// decorations. A window manager's title bar brings its buttons along whatever the
// functions say, so the window draws its caption itself (addOwnCaption).
MotifWmHints noControlBoxHints(bool frameless);

// Takes the control box off window: its flags keep the window type and the caption (or
// no frame at all) and lose the system menu and the minimise, maximise and close buttons.
// Under X11 the Motif hints are written again at every show, because Qt writes its own,
// and the window gets its own caption.
void removeControlBox(QWidget &window);

// Gives window a caption strip of its own ("OwnCaption") along its top, in the active
// title colours, with the whole caption in it; dragging it moves the window. At the first
// show the window's children move down by the strip's height and the window grows by it,
// so its client area keeps its size; a window sized from its outside keeps that instead.
void addOwnCaption(QWidget &window);

// Sizes window so that its outside, the window manager's frame included, is outer: the
// frame is what the window manager reports once it has framed the window, and nothing
// before (or without a window manager). A fixed window cannot be resized by the user.
void setOuterSize(QWidget &window, QSize outer, bool fixed);
