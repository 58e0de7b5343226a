#pragma once

#include "app/appstate.h"
#include "platform/platform.h"
#include "results/benchresults.h"

#include <QMainWindow>

class ComputerForm;
class DrawingSurface;
class FileForm;
class FrmMenus;
class QLabel;
class Test_Video;

// The main window: owns the application state, the results and the secondary
// windows, which it creates on first use.
class TKWBench : public QMainWindow
{
    Q_OBJECT

public:
    explicit TKWBench(Platform &platform, QWidget *parent = nullptr);
    ~TKWBench() override;

    // The start-up sequence; runs once, before the window is first shown.
    void startUp();
    // Probes drives C: to driveCount + 1 for the read-only device.
    void findReadOnlyDrive(int driveCount);
    // Drive1's entry count as the probe counts it: a drive list starts at A:, this
    // machine's has no A: and B:, so they are added or the last two drives go unprobed.
    int driveListCount() const;

    Platform &platform() { return m_platform; }
    AppState &state() { return m_state; }
    BenchResults &results() { return m_results; }
    DrawingSurface &surface() { return *m_surface; }
    QLabel &picture1() { return *m_picture1; }

    // A menu item by its name ("MNU_File_Open", "MNU_Benchselectie(3)").
    QAction *menuItem(const QString &name) const;
    void setGraphType(int graphType);
    // Hides the window and ends the program.
    void exitProgram();

    FrmMenus &frmMenus();
    ComputerForm &currentForm();
    ComputerForm &referenceForm();
    FileForm &fileForm();
    Test_Video &testVideo();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QString commandLineFileName(const QString &text);
    void connectOwnCommands();
    void redrawIfShown();

    Platform &m_platform;
    AppState m_state;
    BenchResults m_results;
    DrawingSurface *m_surface;
    QLabel *m_picture1;
    FrmMenus *m_frmMenus = nullptr;
    ComputerForm *m_currentForm = nullptr;
    ComputerForm *m_referenceForm = nullptr;
    FileForm *m_fileForm = nullptr;
    Test_Video *m_testVideo = nullptr;
};
