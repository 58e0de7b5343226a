#include "test_video.h"

#include "app/tkwbench.h"
#include "platform/drawingsurface.h"

#include <QVBoxLayout>

Test_Video::Test_Video(TKWBench &app) : QDialog(&app), m_surface(new DrawingSurface(this))
{
    setObjectName(QStringLiteral("Test_Video"));
    setWindowTitle(QStringLiteral("Testing Speed..."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
}
