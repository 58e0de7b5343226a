#pragma once

#include <QDialog>

class TKWBench;

// "SysInfo about this computer": the machine's information fields 2 to 14.
class FrmMenus : public QDialog
{
    Q_OBJECT

public:
    explicit FrmMenus(TKWBench &app);
    // Field 7 is always blank here.
    QString info(int field) const;

private:
    TKWBench &m_app;
};
