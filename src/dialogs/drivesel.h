#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
struct AppContext;

// "Select Other TestDrive": the choice of the drive the disk test works on. The choice
// takes effect at once; Exit undoes it, OK keeps it and probes for the read-only device.
class DriveSel : public QDialog
{
    Q_OBJECT

public:
    explicit DriveSel(AppContext &context);

    // The steps at every showing: label, saved drive and list selection from testDrive.
    void prepareOpening();
    QString savedTestDrive() const { return m_savedTestDrive; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drivesChange();
    void okClicked();
    void exitClicked();

    AppContext &m_context;
    QLabel *m_driveText;
    QComboBox *m_drives;
    QString m_savedTestDrive;
};

// "&Other TestDrive...": shows DriveSel and names the test drive in the disk test's menu item.
void chooseTestDrive(AppContext &context);
