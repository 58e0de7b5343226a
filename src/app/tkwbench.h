#pragma once

#include "app/menutable.h"
#include "app/windowset.h"

#include <QMainWindow>

class QLabel;

// The main window: owns the application state, the results and the secondary
// windows, and wires the menu to the commands.
class TKWBench : public QMainWindow, public WindowSet, public MenuHost
{
    Q_OBJECT

public:
    explicit TKWBench(Platform &platform, QWidget *parent = nullptr);
    ~TKWBench() override;

    // The start-up sequence; runs once, before the window is first shown.
    void startUp();

    AppContext &context() override { return m_context; }
    Platform &platform() { return m_context.platform; }
    AppState &state() { return m_state; }
    BenchResults &results() { return m_results; }
    DrawingSurface &surface() { return resultsSurface(); }
    QLabel &picture1() { return *m_picture1; }

    // A menu item by its name ("MNU_File_Open", "MNU_Benchselectie(3)").
    QAction *menuItem(const QString &name) const;
    void setGraphType(int graphType) override;
    void exitProgram() override;

    FrmMenus &frmMenus() { return systemInfo(); }
    ComputerForm &currentForm() { return computerForm(CURRENT); }
    ComputerForm &referenceForm() { return computerForm(REFERENCE); }

    void hideStartupPicture() override;
    void setDiskItemCaption(const QString &caption) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void checkGraphItems();
    void redrawIfShown();

    AppState m_state;
    BenchResults m_results;
    AppContext m_context;
    DrawingSurface *m_surface;
    QLabel *m_picture1;
};
