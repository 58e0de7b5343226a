#pragma once

#include "app/mainwindowcore.h"
#include "common/fakewindows.h"

#include <QWidget>

// The program on fake services without its main window: the main window's behaviour
// (MainWindowCore) on this widget, which stands where the main window would, with the fake
// windows under it and the menu's commands chosen by their items' names. Only the outside
// world differs: ending the program is recorded, and the results are fitted to the widget
// by hand. Shown only where a test shows it.
class FakeApp : public MainWindowCore<QWidget, FakeWindows>
{
public:
    explicit FakeApp(FakePlatform &fake) : FakeApp(fake.platform()) {}
    explicit FakeApp(Platform &platform) : MainWindowCore(platform)
    {
        // The main window's results area at its design size.
        resize(525, 270);
    }

    ComputerForm &currentForm() { return computerForm(CURRENT); }
    ComputerForm &referenceForm() { return computerForm(REFERENCE); }
    FrmMenus &frmMenus() { return systemInfo(); }

    bool exited = false;

protected:
    void endProgram() override { exited = true; }
    // The results fill the window, as they fill the main window's client area.
    void layOutResults() override { surface().setGeometry(rect()); }
};
