#pragma once

#include "app/mainwindowcore.h"

#include <QMainWindow>

class QLabel;

// The main window: its menu, its start-up picture and the secondary windows under it; what
// it does on an event is MainWindowCore's.
class TKWBench : public MainWindowCore<QMainWindow>
{
    Q_OBJECT

public:
    explicit TKWBench(Platform &platform, QWidget *parent = nullptr);
    ~TKWBench() override;

    QLabel &picture1() { return *m_picture1; }

    // A menu item by its name ("MNU_File_Open", "MNU_Benchselectie(3)").
    QAction *menuItem(const QString &name) const;

    FrmMenus &frmMenus() { return systemInfo(); }
    ComputerForm &currentForm() { return computerForm(CURRENT); }
    ComputerForm &referenceForm() { return computerForm(REFERENCE); }

    void hideStartupPicture() override;
    void setDiskItemCaption(const QString &caption) override;

protected:
    void endProgram() override;
    void markGraphType(int graphType) override;

private:
    void buildMenus();

    DrawingSurface *m_surface;
    QLabel *m_picture1;
};
