#pragma once

#include "core/benchresults.h"
#include "core/windowparts.h"

#include <QDialog>

class QLabel;
class QWidget;

// The current and the reference computer form: one window class, two layouts.
// It is only hidden when dismissed, so its fields keep their texts.
class ComputerForm : public QDialog, public InfoForm
{
    Q_OBJECT

public:
    ComputerForm(ResultSet set, QWidget *parent);

    // The information fields, as stored.
    QString info(int field) const override;
    // What a field holds before any is set.
    static QString initialInfo(int field);
    void setInfo(int field, const QString &text) override;
    void setTitle(const QString &title) override { setWindowTitle(title); }
    void showInFront() override;

private:
    void buildFrame(int index, const QString &caption, int top, int height,
                    const QList<std::pair<int, int>> &fieldTops);

    QString m_info[LastInfoField + 1];
    QLabel *m_fields[LastInfoField + 1] = {};
};
