#pragma once

#include "core/windowparts.h"

#include <QDialog>

class DrawingSurface;
class QWidget;

// "Testing Speed...": the small window the three tests print their progress on and
// draw in. It takes no input and has no buttons; the run commands show and hide it.
class Test_Video : public QDialog, public TestSurface
{
    Q_OBJECT

public:
    explicit Test_Video(QWidget *parent);
    DrawingSurface &surface() override { return *m_surface; }
    // Shows the window and returns once the window system has mapped it, so that what the
    // tests draw reaches the screen while they keep the thread busy.
    void showOnScreen() override;
    // Hides the window and gives the main window back the keyboard.
    void hideFromScreen() override;
    // Takes in what the window system reported since the last call, input left queued,
    // and tells whether the window stayed on the screen all the while. A window manager
    // that iconifies it anyway gets it shown again at once.
    bool stayedOnScreen() override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    DrawingSurface *m_surface;
    bool m_leftScreen = false;
};
