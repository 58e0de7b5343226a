#pragma once

#include "common/fakeapp.h"
#include "platform/testing/fakeplatform.h"

// The set-up the suites share: the program over fake services, the fake program by default
// or the main window where a suite needs that, with files put in place before start().
template <class App = FakeApp> struct TestRun
{
    // The start-up sequence, then the boxes and beeps it gave (the setup file is missing)
    // are forgotten.
    void start()
    {
        app.startUp();
        fake.dialogs.boxes.clear();
        fake.dialogs.beeps = 0;
    }

    FakePlatform fake;
    App app{fake.platform()};
};
