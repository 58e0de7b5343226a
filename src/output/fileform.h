#pragma once

#include "core/windowparts.h"

#include <QDialog>

class DirList;
class DriveList;
class FileList;
class QLabel;
class QLineEdit;
class QPushButton;
class DialogService;
class DosFileSystem;
struct AppState;

// The program's own modal dialog for choosing a benchmark file. Loaded once and
// afterwards only hidden, so it keeps its directory and pattern between uses.
// Its title, set by the caller, also tells the benchmark file reader which set to fill.
class FileForm : public QDialog, public FileDialog
{
    Q_OBJECT

public:
    // The dialog works in fs, keeps its directory in state.benchmarkDir and its outcome
    // in state.dialogCancelled.
    FileForm(DosFileSystem &fs, DialogService &dialogs, AppState &state, QWidget *owner);

    QString title() const override { return windowTitle(); }
    // The caption of a dialog no caller has titled.
    static QString initialTitle() { return QStringLiteral("Open File "); }
    void setTitle(const QString &title) override { setWindowTitle(title); }
    QString chooseFileName() override;

    // True unless the dialog was left with "&Exit" or closed; that outcome is
    // cleared by asking.
    bool fileDialogConfirmed();
    QString nameText() const;
    QString currentDirLabel() const;
    // Which control the user worked in last: 0 none, 1 the name box, 2 the directory list.
    int lastFocus() const { return m_lastFocus; }

    void refreshFileList();
    // Interprets a typed drive, directory, path, pattern or name; true when a file
    // name was accepted into the name box.
    bool processDialogPath(const QString &text);
    bool processDialogName(const QString &name);
    void selectAllName();

    // Escape presses "&Exit".
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void okClicked();
    void exitClicked();
    void directoryChanged();
    // The directory label, and its tooltip, for path.
    void showCurrentDir(const QString &path);
    void driveChosen(QChar letter);
    void nameChanged();
    void restoreDirectory(QChar drive, const QString &dir);

    DosFileSystem &m_fs;
    DialogService &m_dialogs;
    AppState &m_state;
    QLabel *m_fileLabel;
    QLineEdit *m_name;
    FileList *m_files;
    QLabel *m_dirLabel;
    QLabel *m_currentDir;
    DirList *m_dirs;
    QLabel *m_drivesLabel;
    DriveList *m_drives;
    QPushButton *m_ok;
    QPushButton *m_exit;
    int m_lastFocus = 0;
};
