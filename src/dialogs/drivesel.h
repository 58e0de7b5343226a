#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class DosFileSystem;
struct AppContext;

// "Select Other TestDrive": the choice of the drive the disk test works on. The choice
// takes effect at once; Exit undoes it, OK keeps it and probes for the read-only device.
class DriveSel : public QDialog
{
    Q_OBJECT

public:
    // The choice is written to testDrive; OK's probe writes readOnlyDrive.
    DriveSel(DosFileSystem &fs, QString &testDrive, QString &readOnlyDrive, QWidget *owner);

    // The steps at every showing: label, saved drive and list selection from testDrive.
    void prepareOpening();
    QString savedTestDrive() const { return m_savedTestDrive; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drivesChange();
    void okClicked();
    void exitClicked();

    DosFileSystem &m_fs;
    QString &m_testDrive;
    QString &m_readOnlyDrive;
    QLabel *m_driveText;
    QComboBox *m_drives;
    QString m_savedTestDrive;
};

// "&Other TestDrive...": shows DriveSel and names the test drive in the disk test's menu item.
void chooseTestDrive(AppContext &context);
