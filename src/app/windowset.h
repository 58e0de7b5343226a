#pragma once

#include "bench/test_video.h"
#include "core/appcontext.h"
#include "output/fileform.h"
#include "records/computerform.h"
#include "sysinfo/frmmenus.h"

#include <QWidget>

#include <memory>
#include <optional>

// The results surface and the secondary windows, each made on first use under one owner:
// the main window, or for a run without it a hidden widget of the set's own.
class WindowSet : public Windows
{
public:
    WindowSet(Platform &platform, AppState &state, QWidget *owner = nullptr);
    ~WindowSet() override;

    QWidget *owner() override { return m_owner; }
    DrawingSurface &resultsSurface() override { return *m_surface; }
    // Only the main window has the picture and the menu.
    void hideStartupPicture() override {}
    void setDiskItemCaption(const QString &) override {}
    Test_Video &testVideo() override;
    InfoForm &infoForm(ResultSet set) override { return m_infoForms[set]; }
    // The window itself, made on first use with the fields and the title set before.
    ComputerForm &computerForm(ResultSet set);
    FrmMenus &systemInfo() override;
    FileDialog &fileDialog() override { return m_fileDialog; }
    // The window itself, made on first use with the title set before.
    FileForm &fileForm();

private:
    Platform &m_platform;
    AppState &m_state;
    std::unique_ptr<QWidget> m_ownOwner;
    QWidget *m_owner;
    DrawingSurface *m_surface;
    Test_Video *m_testVideo = nullptr;
    ComputerForm *m_computerForms[2] = {nullptr, nullptr};
    FrmMenus *m_systemInfo = nullptr;
    FileForm *m_fileForm = nullptr;

    // Holds the title until the window is made: the reader of benchmark files learns its
    // target from the title alone, and a start-up or a scripted run need not list the
    // folder for a window nobody opens.
    class HeldFileDialog final : public FileDialog
    {
    public:
        explicit HeldFileDialog(WindowSet &set) : m_set(set) {}
        QString title() const override;
        void setTitle(const QString &title) override;
        QString chooseFileName() override;

        WindowSet &m_set;
        QString m_title;
        bool m_titleSet = false;
    };
    HeldFileDialog m_fileDialog{*this};

    // Holds a computer form's fields and title until its window is made: a start-up loads
    // the reference's information, which a window of thirty controls need not hold yet.
    class HeldInfoForm final : public InfoForm
    {
    public:
        HeldInfoForm(WindowSet &set, ResultSet which) : m_set(set), m_which(which) {}
        QString info(int field) const override;
        void setInfo(int field, const QString &text) override;
        void setTitle(const QString &title) override;
        void showInFront() override;

        WindowSet &m_set;
        ResultSet m_which;
        std::optional<QString> m_fields[LastInfoField + 1];
        QString m_title;
        bool m_titleSet = false;
    };
    HeldInfoForm m_infoForms[2] = {{*this, CURRENT}, {*this, REFERENCE}};
};
