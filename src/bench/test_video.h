#pragma once

#include <QDialog>

class DrawingSurface;
class TKWBench;

// "Testing Speed...": the small window the three tests print their progress on and
// draw in. It takes no input and has no buttons; the run commands show and hide it.
class Test_Video : public QDialog
{
    Q_OBJECT

public:
    explicit Test_Video(TKWBench &app);
    DrawingSurface &surface() { return *m_surface; }
    // Shows the window and returns once the window system has mapped it, so that what the
    // tests draw reaches the screen while they keep the thread busy.
    void showOnScreen();
    // Hides the window and gives the main window back the keyboard.
    void hideFromScreen();

private:
    DrawingSurface *m_surface;
};
