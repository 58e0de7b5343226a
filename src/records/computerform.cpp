#include "computerform.h"

#include "app/tkwbench.h"

ComputerForm::ComputerForm(TKWBench &app, ResultSet set) : QDialog(&app), m_app(app), m_set(set)
{
    setObjectName(set == CURRENT ? QStringLiteral("CurrentForm") : QStringLiteral("ReferenceForm"));
}

QString ComputerForm::info(int field) const
{
    return field >= 2 && field <= 14 ? m_info[field] : QString();
}

void ComputerForm::setInfo(int field, const QString &text)
{
    if (field >= 2 && field <= 14)
        m_info[field] = text;
}
