#pragma once

#include "results/benchresults.h"

#include <QDialog>

class TKWBench;

// The current and the reference computer form: one window class, two layouts.
class ComputerForm : public QDialog
{
    Q_OBJECT

public:
    ComputerForm(TKWBench &app, ResultSet set);

    // Information fields 2 to 14 (7 holds the notes).
    QString info(int field) const;
    void setInfo(int field, const QString &text);

private:
    TKWBench &m_app;
    ResultSet m_set;
    QString m_info[15];
};
