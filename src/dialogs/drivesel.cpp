/*
 * Lets the user pick the disk test's drive in a modal dialog that writes straight into the
 * program's state. chooseTestDrive finds or creates the dialog, calls prepareOpening, shows it and
 * then builds the menu caption from the state. DriveSel holds references to the test drive and the
 * read-only drive, so drivesChange updates the state with each new selection. prepareOpening has
 * to run before every showing, because it saves the drive that exitClicked puts back.
 */
#include "drivesel.h"

#include "core/appcontext.h"
#include "core/readonlydrive.h"
#include "core/windowofkind.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/fileformlists.h"
#include "platform/ui/fixedpalette.h"
#include "platform/ui/windowframe.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// Converts twips to pixels at 15 to one. Integer division drops the remainder: a width of 855
// gives 57, one of 3800 gives 253.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString currentTestDriveText(const QString &drive)
{
    return QStringLiteral("Current TestDrive = ") + drive;
}
} // namespace

DriveSel::DriveSel(DosFileSystem &fs, QString &testDrive, QString &readOnlyDrive, QWidget *owner)
    : QDialog(owner, Qt::Dialog), m_fs(fs), m_testDrive(testDrive), m_readOnlyDrive(readOnlyDrive),
      m_driveText(new QLabel(this)), m_drives(new QComboBox(this))
{
    setObjectName(QStringLiteral("DriveSel"));
    setWindowTitle(QStringLiteral("Select Other TestDrive"));
    removeControlBox(*this);
    moveOutside(*this, QPoint(2805 / 15, 2745 / 15));
    setFixedSize(4020 / 15, 2175 / 15);
    setPalette(fixedPalette(toQColor(LightGrey), Qt::black));
    setAutoFillBackground(true);

    m_driveText->setObjectName(QStringLiteral("Drive_Text"));
    // A volume's label is the user's text, never markup.
    m_driveText->setTextFormat(Qt::PlainText);
    m_driveText->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_driveText->setGeometry(twipsRect(120, 120, 3800, 375));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsRect(0, 600, 4020, 1200));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48));
    // The picture is created after the combo box and overlaps it, so it goes to the bottom of the
    // stack; otherwise it would cover the list.
    image->lower();

    m_drives->setObjectName(QStringLiteral("Drives"));
    m_drives->setAccessibleName(QStringLiteral("Drives"));
    m_drives->setGeometry(twipsRect(200, 1320, 855, 315));
    const QChar current = fs.currentDrive();
    int widest = 0;
    for (const Drive &drive : fs.drives()) {
        m_drives->addItem(driveListEntry(drive.letter, drive.label));
        widest = qMax(widest, m_drives->fontMetrics().horizontalAdvance(
                                  driveListEntry(drive.letter, drive.label)));
        if (drive.letter == current)
            m_drives->setCurrentIndex(m_drives->count() - 1);
    }
    // The closed list is narrow; the open one shows the labels in full.
    m_drives->view()->setMinimumWidth(widest + 32);
    // Connected only once the list is filled: adding the first entry and selecting the current
    // drive both change the index, and drivesChange would then overwrite the test drive during
    // construction.
    connect(m_drives, &QComboBox::currentIndexChanged, this, &DriveSel::drivesChange);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK_AndereDrive"));
    ok->setGeometry(twipsRect(0, 1800, 855, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DriveSel::okClicked);

    auto *exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("DriveExit"));
    exit->setGeometry(twipsRect(3160, 1800, 855, 375));
    connect(exit, &QPushButton::clicked, this, &DriveSel::exitClicked);
}

void DriveSel::prepareOpening()
{
    // A copy, because setCurrentIndex below can run drivesChange, which writes to m_testDrive.
    const QString testDrive = m_testDrive;
    m_driveText->setText(currentTestDriveText(testDrive));
    // Saved before the list selection moves, so that Exit returns to the drive as it was at the
    // opening.
    m_savedTestDrive = testDrive;
    for (int i = 0; i < m_drives->count(); ++i) {
        if (m_drives->itemText(i).left(2).toUpper() == testDrive.toUpper()) {
            // If this changes the index, drivesChange replaces the label's text with the full list
            // entry; if the entry was already selected, no signal comes and the label keeps the
            // bare drive.
            m_drives->setCurrentIndex(i);
            break;
        }
    }
}

void DriveSel::drivesChange()
{
    const QString entry = m_drives->currentText();
    m_driveText->setText(currentTestDriveText(entry));
    // The first two characters of an entry are its drive, so an entry that starts with "d:" stores
    // "D:".
    m_testDrive = entry.left(2).toUpper();
}

// Escape is the "Exit" button: the old test drive comes back.
void DriveSel::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog answers Escape with reject, which would leave the new choice in
    // m_testDrive.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        exitClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DriveSel::okClicked()
{
    // A probe that finds none keeps the device found before.
    const QString readOnly = findReadOnlyDrive(m_fs);
    if (!readOnly.isEmpty())
        m_readOnlyDrive = readOnly;
    accept();
}

void DriveSel::exitClicked()
{
    // Restored before the dialog closes, since chooseTestDrive reads the state again afterwards.
    m_testDrive = m_savedTestDrive;
    reject();
}

void chooseTestDrive(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    // A hidden dialog that the owner still holds is used again, together with the drive list its
    // constructor read.
    DriveSel &dialog = findOrOpen<DriveSel>(*owner, Counting::Loaded, [&] {
        return new DriveSel(context.platform.fs, context.state.testDrive,
                            context.state.readOnlyDrive, owner);
    });
    dialog.prepareOpening();
    context.platform.dialogs.showModal(&dialog);

    AppState &state = context.state;
    // The dialog's result is not consulted: after OK and Exit alike the state already holds the
    // drive that counts. With "D:" as test drive and "d:" as read-only drive the caption becomes
    // "&Read-Only device D:".
    const bool readOnly = state.testDrive.compare(state.readOnlyDrive, Qt::CaseInsensitive) == 0;
    context.windows.setDiskItemCaption(
        (readOnly ? QStringLiteral("&Read-Only device ") : QStringLiteral("&Diskdrive ")) +
        state.testDrive);
}
