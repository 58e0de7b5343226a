#include "headlessapp.h"

#include "bench/test_video.h"
#include "output/fileform.h"
#include "platform/drawingsurface.h"
#include "records/computerform.h"
#include "sysinfo/frmmenus.h"

Platform withDialogs(const Platform &platform, DialogService &dialogs)
{
    return {dialogs,        platform.clock,     platform.random,
            platform.fs,    platform.clipboard, platform.printer,
            platform.sound, platform.system,    platform.programDir,
            QString(),      platform.runClocked};
}

HeadlessApp::HeadlessApp(Platform &platform)
    : m_context{platform, m_state, m_results, *this}, m_surface(new DrawingSurface(&m_owner))
{
}

HeadlessApp::~HeadlessApp() = default;

Test_Video &HeadlessApp::testVideo()
{
    if (!m_testVideo)
        m_testVideo = new Test_Video(&m_owner);
    return *m_testVideo;
}

ComputerForm &HeadlessApp::computerForm(ResultSet set)
{
    if (!m_computerForms[set])
        m_computerForms[set] = new ComputerForm(set, &m_owner);
    return *m_computerForms[set];
}

FrmMenus &HeadlessApp::systemInfo()
{
    if (!m_frmMenus)
        m_frmMenus = new FrmMenus(m_context.platform, &m_owner);
    return *m_frmMenus;
}

FileForm &HeadlessApp::fileForm()
{
    if (!m_fileForm)
        m_fileForm =
            new FileForm(m_context.platform.fs, m_context.platform.dialogs, m_state, &m_owner);
    return *m_fileForm;
}
