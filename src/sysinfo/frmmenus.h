#pragma once

#include "core/windowparts.h"

#include <QDialog>
#include <QStyle>

class QFrame;
class QLabel;
class QWidget;
struct Platform;

// "SysInfo about this computer": the machine's information fields 2 to 14 and its
// free resources, gathered once when the window is loaded.
class FrmMenus : public QDialog, public InfoFields
{
    Q_OBJECT

public:
    FrmMenus(Platform &platform, QWidget *parent);
    // The notes field is always blank here.
    QString info(int field) const override;
    void showInFront() override;

private:
    QWidget *addFrame(const QString &name, const QString &caption, int top, int height,
                      QStyle::StandardPixmap icon);
    QLabel *addInfoLabel(QWidget *frame, int index, int left, int top, int lines,
                         const QString &placeholder);
    void addGauge(QWidget *frame, int i, const QString &caption, int top,
                  const QString &placeholder);
    void fill();

    Platform &m_platform;
    QLabel *m_lblInfo[LastInfoField + 1] = {};
    // Gauge rows 1 = GDI, 2 = User; index 0 stays unused.
    QLabel *m_lblResInfo[3] = {};
    QFrame *m_shpFrame[3] = {};
    QFrame *m_shpBar[3] = {};
    qint16 m_resources[3] = {};
};
