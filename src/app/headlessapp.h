#pragma once

#include "bench/test_video.h"
#include "core/appcontext.h"
#include "output/fileform.h"
#include "records/computerform.h"
#include "sysinfo/frmmenus.h"

#include <QWidget>

// The same services with other dialogs (a console for runs without the main window) and
// no command line.
Platform withDialogs(const Platform &platform, DialogService &dialogs);

// The state, results and windows of a run without the main window (--run, --compare):
// the windows are made as the commands ask for them and only the test window is shown.
class HeadlessApp : public Windows
{
public:
    explicit HeadlessApp(Platform &platform);
    ~HeadlessApp() override;

    AppContext &context() { return m_context; }

    QWidget *owner() override { return &m_owner; }
    DrawingSurface &resultsSurface() override { return *m_surface; }
    void hideStartupPicture() override {}
    void setDiskItemCaption(const QString &) override {}
    Test_Video &testVideo() override;
    ComputerForm &computerForm(ResultSet set) override;
    FrmMenus &systemInfo() override;
    FileForm &fileForm() override;

private:
    AppState m_state;
    BenchResults m_results;
    AppContext m_context;
    // Parent of every window here, so that they go with it.
    QWidget m_owner;
    DrawingSurface *m_surface;
    FrmMenus *m_frmMenus = nullptr;
    ComputerForm *m_computerForms[2] = {nullptr, nullptr};
    FileForm *m_fileForm = nullptr;
    Test_Video *m_testVideo = nullptr;
};
