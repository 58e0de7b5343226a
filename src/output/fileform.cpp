/*
 * Runs a modal file dialog whose name box, file list, directory list and drive box are kept in
 * step by signals. A directory change goes through directoryChanged, which updates the files, the
 * label, the file system's current directory and the drive box. "&OK" either opens the highlighted
 * directory or sends the typed text through processDialogPath and processDialogName, and hides the
 * dialog only when a file name was accepted. The outcome travels in the shared state: benchmarkDir
 * holds the directory, dialogCancelled a cancel that fileDialogConfirmed reads and clears.
 */
#include "fileform.h"

#include "core/appstate.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/fileformlists.h"
#include "platform/ui/windowframe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <type_traits>

namespace {
// Whole pixels, rounded toward zero: the dialog's 5220 by 3420 becomes 348 by 228.
int twips(int value)
{
    return value / 15;
}

// Returns the widget with its own type, so that creation, placing and assignment fit in one
// expression. The sizes are in twips: "&OK" at 120, 2880 with 1125 by 420 lands at pixel 8, 192
// with 75 by 28. The text format is set at compile time for labels only, as the other widgets have
// no such call.
template <typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
    // A folder's name is shown as it is, never as markup.
    if constexpr (std::is_base_of_v<QLabel, W>)
        widget->setTextFormat(Qt::PlainText);
    return widget;
}

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

const QString AllBenchmarks = QStringLiteral("*.TKW");

// The current directory, shortened at its start when it is longer than the label, so that
// the folders nearest the files stay in view; the whole path is its tooltip. text() keeps
// the whole path, which "&OK" makes benchmarkDir.
class PathLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, room.width());
        // No mnemonic flag is passed, so an ampersand in a folder's name is drawn as it is.
        style()->drawItemText(&painter, room,
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), shown, foregroundRole());
    }
};
} // namespace

// Keeps references to fs, dialogs and state, which must outlive the dialog; the child widgets
// belong to the dialog through their Qt parent.
FileForm::FileForm(DosFileSystem &fs, DialogService &dialogs, AppState &state, QWidget *owner)
    : QDialog(owner), m_fs(fs), m_dialogs(dialogs), m_state(state)
{
    setObjectName(QStringLiteral("FileForm"));
    setWindowTitle(initialTitle());
    removeControlBox(*this);
    moveOutside(*this, QPoint(twips(2190), twips(2325)));
    setFixedSize(twips(5220), twips(3420));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);

    m_fileLabel =
        place(new QLabel(QStringLiteral("&File:"), this), "LAB_FileName", 120, 120, 1200, 240);
    m_name =
        place(new QLineEdit(QStringLiteral("*.tkw"), this), "TXT_TextBox", 120, 405, 2415, 420);
    m_files = place(new FileList(fs, this), "FIL_Files", 120, 900, 2460, 1785);
    m_files->setAccessibleName(QStringLiteral("Files"));
    m_dirLabel = place(new QLabel(QStringLiteral("&Directory:"), this), "LAB_Directories", 2640,
                       150, 1200, 240);
    m_currentDir =
        place(new PathLabel(QStringLiteral("---"), this), "LAB_CurrentDir", 2640, 480, 2445, 225);
    m_dirs = place(new DirList(fs, this), "DIR_Dirs", 2640, 885, 2460, 1830);
    m_dirs->setAccessibleName(QStringLiteral("Directories"));
    m_drivesLabel =
        place(new QLabel(QStringLiteral("Dri&ves:"), this), "LAB_Drives", 2640, 2760, 765, 255);
    m_drives = place(new DriveList(fs, this), "DRV_Drives", 2640, 3000, 2475, 315);
    m_drives->setAccessibleName(QStringLiteral("Drives"));
    m_ok = place(new QPushButton(QStringLiteral("&OK"), this), "BTN_Ok", 120, 2880, 1125, 420);
    m_exit =
        place(new QPushButton(QStringLiteral("&Exit"), this), "BTN_Cancel", 1320, 2880, 1125, 420);

    // A label's access key goes to the next control in the tab order that takes the focus.
    m_fileLabel->setBuddy(m_name);
    m_dirLabel->setBuddy(m_dirs);
    m_drivesLabel->setBuddy(m_drives);
    setTabOrder(m_name, m_files);
    setTabOrder(m_files, m_dirs);
    setTabOrder(m_dirs, m_drives);
    setTabOrder(m_drives, m_ok);
    setTabOrder(m_ok, m_exit);
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &FileForm::okClicked);
    connect(m_exit, &QPushButton::clicked, this, &FileForm::exitClicked);
    connect(m_dirs, &DirList::pathChanged, this, &FileForm::directoryChanged);
    connect(m_dirs, &DirList::clicked, this, [this] { m_lastFocus = 2; });
    connect(m_drives, &DriveList::driveChosen, this, &FileForm::driveChosen);
    connect(m_files, &FileList::fileClicked, this,
            [this] { m_name->setText(m_files->fileName()); });
    connect(m_files, &FileList::fileDoubleClicked, this, [this] {
        m_name->setText(m_files->fileName());
        okClicked();
    });
    // A new directory or pattern replaces the name box's text with the pattern, so a name from the
    // earlier list does not stay behind.
    connect(m_files, &FileList::pathOrPatternChanged, this, [this] {
        m_name->setText(m_files->pattern());
        selectAllName();
    });
    connect(m_name, &QLineEdit::textChanged, this, &FileForm::nameChanged);

    // Comes after the connections, so that a pathChanged sent from here reaches directoryChanged.
    m_dirs->setPath(fs.currentDirectory());
    m_name->setText(AllBenchmarks);
    // A directory that cannot be listed now is still the one the dialog works in: an
    // empty label would send every later "&OK" to the root of the current drive.
    showCurrentDir(m_dirs->path().isEmpty() ? fs.currentDirectory() : m_dirs->path());
    // Filling the name box from code also runs nameChanged, which sets 1; the user has not touched
    // anything yet.
    m_lastFocus = 0;
}

// A cancel is reported once: after "&Exit" the first call returns false and the next one true.
// Without the reset, the next accepted name would be taken for a cancel.
bool FileForm::fileDialogConfirmed()
{
    if (!m_state.dialogCancelled)
        return true;
    m_state.dialogCancelled = 0;
    return false;
}

// Lists the files afresh, since the dialog is only hidden between uses and the directory may have
// changed meanwhile. The result is the bare name, its directory being in benchmarkDir, or an empty
// string after a cancel.
QString FileForm::chooseFileName()
{
    refreshFileList();
    m_dialogs.showModal(this);
    return fileDialogConfirmed() ? nameText() : QString();
}

QString FileForm::nameText() const
{
    return m_name->text();
}

QString FileForm::currentDirLabel() const
{
    return m_currentDir->text();
}

void FileForm::refreshFileList()
{
    m_files->refresh();
}

void FileForm::selectAllName()
{
    m_name->selectAll();
    m_name->setFocus();
}

// Replaces QDialog's own handling, so that Escape also sets dialogCancelled through exitClicked.
void FileForm::reject()
{
    m_exit->click();
}

void FileForm::closeEvent(QCloseEvent *event)
{
    // The close is refused and the dialog hidden instead, as it is used again; the outcome is the
    // same as for "&Exit".
    event->ignore();
    hide();
    m_state.dialogCancelled = 1;
}

void FileForm::okClicked()
{
    bool accepted = false;
    // After a click in the directory list, "&OK" opens the highlighted directory and the dialog
    // stays open. The mark is cleared first, so the next "&OK" reads the name box unless the list
    // is clicked again.
    if (m_lastFocus == 2) {
        m_lastFocus = 0;
        m_dirs->setPath(m_dirs->highlightedPath());
    } else {
        m_lastFocus = 0;
        accepted = processDialogPath(m_name->text());
        if (accepted)
            selectAllName();
    }
    // Stored on each "&OK", also when no name was accepted, so a later "&Exit" does not take the
    // directory back.
    m_state.benchmarkDir = m_currentDir->text();
    if (accepted)
        hide();
}

void FileForm::exitClicked()
{
    m_name->setFocus();
    hide();
    m_state.dialogCancelled = 1;
}

void FileForm::showCurrentDir(const QString &path)
{
    m_currentDir->setText(path);
    m_currentDir->setToolTip(path);
}

void FileForm::directoryChanged()
{
    const QString path = m_dirs->path();
    m_files->setPath(path);
    showCurrentDir(path);
    m_fs.changeDirectory(path);
    // The path must not be empty here: its first character is taken as the drive letter.
    m_drives->showDrive(path.at(0));
    update();
}

// The directory list is tried first, with the current directory of the chosen drive; the file
// system changes drive only if that worked. On an error the drive box goes back to the drive still
// in use.
void FileForm::driveChosen(QChar letter)
{
    DosFileSystem &fs = m_fs;
    int error = m_dirs->setPath(fs.currentDirectory(letter));
    if (error == DosError::None)
        error = fs.changeDrive(QString(letter));
    if (error != DosError::None) {
        DialogService &dialogs = m_dialogs;
        dialogs.beep();
        dialogs.message(QStringLiteral("Disk not ready."), MsgIcon::Exclamation,
                        QStringLiteral("Diskerror nr: ") + QString::number(error));
        // The drive the dialog is on, also when its directory could never be listed.
        m_drives->showDrive(fs.currentDrive());
    }
    update();
}

// Runs for text set by the program as well as for typing, since textChanged reports both.
void FileForm::nameChanged()
{
    // Case-sensitive on purpose: only the capital letters count.
    const QString crd = QStringLiteral("CRD");
    if (m_files->fileName().contains(crd) || m_name->text().contains(crd))
        m_files->setPattern(AllBenchmarks);
    m_lastFocus = 1;
}

// An empty dir restores the drive alone, with whatever directory is current on it. The list is set
// last, from the file system, so both agree again.
void FileForm::restoreDirectory(QChar drive, const QString &dir)
{
    DosFileSystem &fs = m_fs;
    fs.changeDrive(QString(drive));
    if (!dir.isEmpty())
        fs.changeDirectory(dir);
    m_dirs->setPath(fs.currentDirectory());
}

// Works through the text from left to right: drive, then the whole rest as a directory, then
// directory and name apart. With "C:\GAMES\RUN1", where RUN1 is no directory, the drive becomes
// "c:", the directory "\games" and the accepted name "run1.TKW". False means the dialog stays
// open, which is also the normal result of changing directory or pattern.
bool FileForm::processDialogPath(const QString &typed)
{
    DosFileSystem &fs = m_fs;
    DialogService &dialogs = m_dialogs;
    // Taken before anything changes, as the steps below move the file system's current drive and
    // directory.
    const QChar startDrive = fs.currentDrive();
    const QString startDir = fs.currentDirectory();
    QString text = typed.toLower();

    if (text.size() >= 2 && text.at(1) == QLatin1Char(':')) {
        int error = fs.changeDrive(text.left(2));
        if (error == DosError::None)
            error = m_dirs->setPath(fs.currentDirectory());
        if (error != DosError::None) {
            dialogs.message(DosError::text(error), MsgIcon::None, QStringLiteral("Disk Error"));
            restoreDirectory(startDrive, QString());
            return false;
        }
        text.remove(0, 2);
    }

    if (fs.changeDirectory(text) == DosError::None) {
        m_dirs->setPath(fs.currentDirectory());
        return false;
    }

    // Without a backslash lastIndexOf gives -1, so cut is 0, the directory part is empty and the
    // whole text is a name.
    const qsizetype cut = text.lastIndexOf(QLatin1Char('\\')) + 1;
    QString dirPart = text.left(cut);
    const QString filePart = text.mid(cut);
    if (dirPart.isEmpty())
        return processDialogName(text);
    // The closing backslash is dropped except for the root, which would be left empty.
    if (dirPart != QLatin1String("\\"))
        dirPart.chop(1);
    if (fs.changeDirectory(dirPart) != DosError::None) {
        dialogs.message(QStringLiteral("Ongeldig path: '") + dirPart + QLatin1Char('\''),
                        MsgIcon::None, QStringLiteral("TKW Benchmark"));
        return false;
    }
    // The list follows the typed directory, so that the directory published on "&OK"
    // is the one the accepted name lives in.
    m_dirs->setPath(fs.currentDirectory());
    if (processDialogName(filePart))
        return true;
    // A pattern is not an accepted name either, but its directory must stay, since the list now
    // shows the matching files there. Only a refused plain name goes back to the start.
    if (!hasWildcard(filePart))
        restoreDirectory(startDrive, startDir);
    return false;
}

// Expects a name without drive or directory, as processDialogPath has split them off.
bool FileForm::processDialogName(const QString &typed)
{
    if (typed.isEmpty() || m_fs.isDirectory(typed))
        return false;
    QString name = typed;
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".TKW");
    // 12 is eight characters, the dot and three more: "tkwbench" just fits with ".TKW" added,
    // "benchmark" makes 13 and is refused. Patterns are held to the same length, as they are
    // looked at afterwards.
    if (name.size() > 12) {
        m_dialogs.message(QStringLiteral("Filename to long: '") + name + QLatin1Char('\''));
        return false;
    }
    if (hasWildcard(name)) {
        m_files->setPattern(name);
        return false;
    }
    if (name == QLatin1String(".."))
        return false;
    m_name->setText(name);
    return true;
}
