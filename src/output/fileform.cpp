#include "fileform.h"

#include "app/tkwbench.h"

FileForm::FileForm(TKWBench &app) : QDialog(&app), m_app(app)
{
    setObjectName(QStringLiteral("FileForm"));
    setWindowTitle(QStringLiteral("Open File "));
}
