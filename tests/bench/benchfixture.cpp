/*
 * Starts the program on a fake clock and reads from its test window which activity is going on, so
 * that a callback at a clock read can watch a run from within.
 */
#include "benchtests.h"

#include "bench/test_video.h"
#include "platform/ui/drawingsurface.h"

Bench::Bench()
{
    start();
    fake.clock.setStep(0.01);
}

void Bench::onClockRead(std::function<void()> atRead, double step)
{
    fake.clock.setStepFunction([atRead, step](long long) {
        atRead();
        return step;
    });
}

QStringList Bench::filesOn(const QString &dir, const QString &pattern)
{
    fake.fs.setDriveFlags(dir.at(0), false, false);
    QStringList names;
    fake.fs.listFiles(dir, pattern, names);
    return names;
}

QString testWindowActivity(FakeApp &app)
{
    Test_Video &window = app.testVideo();
    if (!window.isVisible())
        return QStringLiteral("hidden");
    if (!window.testAttribute(Qt::WA_Mapped))
        return QStringLiteral("not on screen");
    const DrawingSurface &surface = window.surface();
    // The colour is asked first: on any other background the printed texts are not looked at.
    if (surface.backColour() != palette16(15))
        return QStringLiteral("video");
    if (surface.printedTexts().isEmpty())
        return QString();
    const QString first = surface.printedTexts().first().text;
    if (first.startsWith(QLatin1String(" Testing CPU")))
        return QStringLiteral("cpu");
    if (first.startsWith(QLatin1String(" Testing Diskdrive")))
        return QStringLiteral("disk");
    if (first.startsWith(QLatin1String(" Testing Read-Only Device")))
        return QStringLiteral("scan");
    // An unknown heading comes back whole, so a failed comparison shows what was on the window.
    return first;
}
