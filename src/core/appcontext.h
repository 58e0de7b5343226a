#pragma once

#include "core/appstate.h"
#include "core/benchresults.h"
#include "core/windowparts.h"
#include "platform/platform.h"

class DrawingSurface;
class QString;
class QWidget;

// The windows the subsystems draw in or fill, created on first use by whoever owns them:
// the main window, or a scripted run's own set.
class Windows
{
public:
    virtual ~Windows() = default;

    // The parent of every box and secondary window.
    virtual QWidget *owner() = 0;
    // Where the results are drawn.
    virtual DrawingSurface &resultsSurface() = 0;
    virtual void hideStartupPicture() = 0;
    // The "Only &Diskdrive" item names the drive it tests.
    virtual void setDiskItemCaption(const QString &caption) = 0;

    virtual TestSurface &testVideo() = 0;
    // The computer forms; their fields and titles can be set and read before the windows
    // exist.
    virtual InfoForm &infoForm(ResultSet set) = 0;
    virtual InfoFields &systemInfo() = 0;
    // The file dialog "FileForm"; its title can be set and read before the window exists.
    virtual FileDialog &fileDialog() = 0;
};

// What every operation works with: the outside world, the state, the results and the windows.
struct AppContext
{
    Platform &platform;
    AppState &state;
    BenchResults &results;
    Windows &windows;
};
