#pragma once

#include "platform/progress/progressreport.h"

#include <QList>
#include <QString>

// Keeps every report: what was shown, in order, and whether it was cleared since.
class FakeProgress final : public ProgressReport
{
public:
    struct Shown
    {
        double done;
        QString line;
    };

    void show(double done, const QString &line) override
    {
        shown.append({done, line});
        onShow = true;
    }
    void clear() override
    {
        ++clears;
        onShow = false;
    }

    QList<Shown> shown;
    int clears = 0;
    bool onShow = false;
};
