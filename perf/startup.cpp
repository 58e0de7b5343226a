#include "perfmeasures.h"

#include "app/tkwbench.h"
#include "platform/progress/progressreport.h"
#include "platform/realplatform.h"
#include "platform/ui/drawingsurface.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Ends the event loop once the watched widget has been painted.
class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

struct Run
{
    double milliseconds;
    double peakKiB;
};

Run runChild(const char *self, const char *mode)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return {std::chrono::duration<double, std::milli>(elapsed).count(), double(usage.ru_maxrss)};
}

Run median(const char *self, const char *mode)
{
    std::vector<Run> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(runChild(self, mode));
    auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Run &r : runs)
            values.push_back(field(r));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle([](const Run &r) { return r.milliseconds; }),
            middle([](const Run &r) { return r.peakKiB; })};
}
} // namespace

int startUpChild(const QString &mode, int argc, char *argv[])
{
    QApplication application(argc, argv);
    QuitAfterPaint quitter;
    if (mode == QLatin1String("--child-program")) {
        NoProgress progress;
        RealPlatform platform(QFileInfo(QStringLiteral(TKW_EXECUTABLE)).path(), QString(),
                              progress);
        TKWBench window(platform.platform());
        window.startUp();
        window.surface().installEventFilter(&quitter);
        window.show();
        return application.exec();
    }
    // Qt's own first tutorial program: one button in one window.
    QPushButton window(QStringLiteral("Hello world!"));
    window.resize(521, 266);
    window.installEventFilter(&quitter);
    window.show();
    return application.exec();
}

std::vector<Measure> measureStartUp(const char *self)
{
    const Run ours = median(self, "--child-program");
    const Run bare = median(self, "--child-minimal");
    return {{"start-up to first paint", ours.milliseconds, bare.milliseconds, "ms", 1.3, false},
            {"start-up peak memory", ours.peakKiB, bare.peakKiB, "KiB", 1.15, false}};
}
