#pragma once

#include "bench/test_video.h"
#include "core/appcontext.h"
#include "output/fileform.h"
#include "platform/drawingsurface.h"
#include "platform/testing/fakeplatform.h"
#include "records/computerform.h"
#include "sysinfo/frmmenus.h"

#include <QWidget>

// The windows of a context without the main window: made on first use under an owner
// that is never shown; what the commands set on the main window itself is recorded.
class FakeWindows : public Windows
{
public:
    FakeWindows(Platform &platform, AppState &state)
        : m_platform(platform), m_state(state), m_surface(new DrawingSurface(&m_owner))
    {
    }

    QWidget *owner() override { return &m_owner; }
    DrawingSurface &resultsSurface() override { return *m_surface; }
    void hideStartupPicture() override { ++startupPictureHidden; }
    void setDiskItemCaption(const QString &caption) override { diskItemCaption = caption; }
    Test_Video &testVideo() override
    {
        if (!m_testVideo)
            m_testVideo = new Test_Video(&m_owner);
        return *m_testVideo;
    }
    ComputerForm &computerForm(ResultSet set) override
    {
        if (!m_forms[set])
            m_forms[set] = new ComputerForm(set, &m_owner);
        return *m_forms[set];
    }
    FrmMenus &systemInfo() override
    {
        if (!m_systemInfo)
            m_systemInfo = new FrmMenus(m_platform, &m_owner);
        return *m_systemInfo;
    }
    FileForm &fileForm() override
    {
        if (!m_fileForm)
            m_fileForm = new FileForm(m_platform.fs, m_platform.dialogs, m_state, &m_owner);
        return *m_fileForm;
    }

    int startupPictureHidden = 0;
    QString diskItemCaption;

private:
    Platform &m_platform;
    AppState &m_state;
    QWidget m_owner;
    DrawingSurface *m_surface;
    Test_Video *m_testVideo = nullptr;
    ComputerForm *m_forms[2] = {nullptr, nullptr};
    FrmMenus *m_systemInfo = nullptr;
    FileForm *m_fileForm = nullptr;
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
