#include "frmmenus.h"

#include "app/tkwbench.h"

FrmMenus::FrmMenus(TKWBench &app) : QDialog(&app), m_app(app)
{
    setObjectName(QStringLiteral("frmMenus"));
}

QString FrmMenus::info(int) const
{
    return QString();
}
