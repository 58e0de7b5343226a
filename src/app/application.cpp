#include "application.h"

#include "app/tkwbench.h"
#include "platform/realplatform.h"
#include "platform/termination.h"

#include <QApplication>

int runApplication(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tkwbench"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    const QStringList arguments = QApplication::arguments().mid(1);
    RealPlatform platform(QApplication::applicationDirPath(), arguments.join(QLatin1Char(' ')));
    TKWBench window(platform.platform());
    window.startUp();
    window.show();
    quitOnTerminationSignals();
    return application.exec();
}
