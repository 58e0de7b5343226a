#pragma once

// The desktop the program starts on: which display it can reach, the name its windows
// carry there, and the fonts it keeps whatever the desktop's are.

// Settles Qt's platform on a display that answers: the Wayland compositor or X server the
// environment names (the one QT_QPA_PLATFORM asks for, if it does), or another of them
// that answers. False when none answers; Qt's xcb and wayland platforms abort the process
// on a display they cannot open, so ask before the application is made. A platform other
// than xcb and wayland (offscreen, vnc) is left to Qt.
bool chooseReachableDisplay();

// Names the windows after the desktop entry: Wayland's app_id and both parts of X11's
// WM_CLASS, so that the desktop finds the entry's icon and groups the windows with their
// launcher. Before the application is made.
void nameWindowsAfterDesktopEntry(const char *entryId);

// The program's own fonts for everything it does not set itself (menus, dialogs, labels),
// in place of the desktop's, whose size would cut captions the layouts are made for; kept
// when a platform theme sets its fonts later. After the application is made.
void useProgramFonts();
