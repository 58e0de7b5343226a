#pragma once

#include "app/windowset.h"
#include "core/appcontext.h"
#include "platform/testing/fakeplatform.h"

// The windows of a context without the main window; what the commands set on the main
// window itself is recorded.
class FakeWindows : public WindowSet
{
public:
    using WindowSet::WindowSet;

    void hideStartupPicture() override { ++startupPictureHidden; }
    void setDiskItemCaption(const QString &caption) override { diskItemCaption = caption; }

    int startupPictureHidden = 0;
    QString diskItemCaption;
};

// A context over fake services with fake windows, for a command run without the main window.
struct FakeContext
{
    explicit FakeContext(FakePlatform &fake)
        : windows(fake.platform(), state), context{fake.platform(), state, results, windows}
    {
    }

    AppState state;
    BenchResults results;
    FakeWindows windows;
    AppContext context;
};
