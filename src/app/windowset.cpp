#include "windowset.h"

#include "platform/ui/drawingsurface.h"

// Members initialise in the order the class declares them, and this relies on it: m_ownOwner is
// made before m_owner takes its pointer, and m_owner is set before the surface receives it.
WindowSet::WindowSet(Platform &platform, AppState &state, QWidget *owner)
    : m_platform(platform), m_state(state), m_ownOwner(owner ? nullptr : new QWidget),
      m_owner(owner ? owner : m_ownOwner.get()), m_surface(new DrawingSurface(m_owner))
{
}

WindowSet::~WindowSet() = default;

Test_Video &WindowSet::testVideo()
{
    if (!m_testVideo)
        m_testVideo = new Test_Video(m_owner);
    return *m_testVideo;
}

ComputerForm &WindowSet::computerForm(ResultSet set)
{
    if (!m_computerForms[set]) {
        auto *form = new ComputerForm(set, m_owner);
        m_computerForms[set] = form;
        HeldInfoForm &held = m_infoForms[set];
        for (int field = FirstInfoField; field <= LastInfoField; ++field) {
            // Only fields that were set are copied; the others keep what the new form starts with.
            if (held.m_fields[field])
                form->setInfo(field, *held.m_fields[field]);
        }
        if (held.m_titleSet)
            form->setTitle(held.m_title);
    }
    return *m_computerForms[set];
}

QString WindowSet::HeldInfoForm::info(int field) const
{
    if (ComputerForm *form = m_set.m_computerForms[m_which])
        return form->info(field);
    // The optional tells a field set to empty text from one never set, which falls through to the
    // initial text.
    if (field >= FirstInfoField && field <= LastInfoField && m_fields[field])
        return *m_fields[field];
    return ComputerForm::initialInfo(field);
}

void WindowSet::HeldInfoForm::setInfo(int field, const QString &text)
{
    if (ComputerForm *form = m_set.m_computerForms[m_which])
        form->setInfo(field, text);
    else if (field >= FirstInfoField && field <= LastInfoField)
        m_fields[field] = text;
}

void WindowSet::HeldInfoForm::setTitle(const QString &title)
{
    if (ComputerForm *form = m_set.m_computerForms[m_which]) {
        form->setTitle(title);
    } else {
        m_title = title;
        m_titleSet = true;
    }
}

void WindowSet::HeldInfoForm::showInFront()
{
    m_set.computerForm(m_which).showInFront();
}

FrmMenus &WindowSet::systemInfo()
{
    if (!m_systemInfo)
        m_systemInfo = new FrmMenus(m_platform, m_owner);
    return *m_systemInfo;
}

FileForm &WindowSet::fileForm()
{
    if (!m_fileForm) {
        m_fileForm = new FileForm(m_platform.fs, m_platform.dialogs, m_state, m_owner);
        if (m_fileDialog.m_titleSet)
            m_fileForm->setTitle(m_fileDialog.m_title);
    }
    return *m_fileForm;
}

QString WindowSet::HeldFileDialog::title() const
{
    if (m_set.m_fileForm)
        return m_set.m_fileForm->title();
    return m_titleSet ? m_title : FileForm::initialTitle();
}

void WindowSet::HeldFileDialog::setTitle(const QString &title)
{
    if (m_set.m_fileForm) {
        m_set.m_fileForm->setTitle(title);
    } else {
        m_title = title;
        // The flag keeps an empty title apart from none set, for which title() gives the initial
        // one.
        m_titleSet = true;
    }
}

QString WindowSet::HeldFileDialog::chooseFileName()
{
    return m_set.fileForm().chooseFileName();
}
