#pragma once

#include <QSize>

#include <array>

class QWidget;

// The five values of the _MOTIF_WM_HINTS property: flags, functions, decorations, input
// mode and status.
using MotifWmHints = std::array<quint32, 5>;

// What a window without a control box asks of a window manager that reads Motif hints:
// moving as its only function, and its caption and border (none for a frameless window)
// with no menu, minimise or maximise button as decorations.
MotifWmHints noControlBoxHints(bool frameless);

// Takes the control box off window: its flags keep the window type and the caption (or
// no frame at all) and lose the system menu and the minimise, maximise and close buttons.
// Under X11 the Motif hints are written again at every show, because for a caption
// without buttons Qt writes only the functions, and window managers that go by the
// decorations then draw every button.
void removeControlBox(QWidget &window);

// Sizes window so that its outside, the window manager's frame included, is outer: the
// frame is what the window manager reports once it has framed the window, and nothing
// before (or without a window manager). A fixed window cannot be resized by the user.
void setOuterSize(QWidget &window, QSize outer, bool fixed);
