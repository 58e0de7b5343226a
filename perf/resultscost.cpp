/*
 * Times showResults() together with the repaint that follows it, for three graph types in a large
 * and in a small window. The large window is set against one video pass on its own surface, and
 * the small window against the large one's drawing, so the large window must stay set up until the
 * end. Both windows get the same names and scores, and each is given time to be mapped before it
 * is timed. The steps handed to alternatingMedians() return milliseconds, not rates, so a lower
 * ratio is better.
 */
#include "perfmeasures.h"
#include "rounds.h"

#include "app/tkwbench.h"
#include "bench/videotest.h"
#include "platform/testing/fakeplatform.h"
#include "platform/time/random.h"
#include "platform/ui/drawingsurface.h"
#include "results/showresults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

std::vector<Measure> measureShowResults()
{
    // Declared before both windows, which use its platform, so it is destroyed after them.
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.resize(1920, 1080);
    app.show();
    // The timed part includes a repaint, so the window should be mapped first. The wait gives up
    // after two seconds and the measure then goes on.
    const QDeadlineTimer deadline(2000);
    while (!app.testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();

    BenchResults &results = app.results();
    results.computerName[CURRENT] = QStringLiteral("This computer");
    results.computerName[REFERENCE] = QStringLiteral("486DX-33");
    // Rows are picked by CURRENT and REFERENCE, columns are cpu, disk and video.
    const double scores[2][3] = {{1234567, 45678, 98765}, {1000, 1000, 1000}};
    DrawingSurface &surface = app.surface();
    FastRandom random;
    const auto drawResults = [&] {
        for (int set : {CURRENT, REFERENCE}) {
            results.cpu[set] = scores[set][0];
            results.disk[set] = scores[set][1];
            results.video[set] = scores[set][2];
        }
        // Scores and scale are put back before the clock starts, so each round draws from the same
        // state and the resetting is not timed.
        results.graphScale = 0;
        // The drawing and the repaint that puts it on the screen.
        return 1000 * secondsOf([&] {
                   showResults(app.context());
                   surface.repaint();
               });
    };
    // One video pass on the same surface, in the twips the video test draws in.
    const auto videoPassOnSurface = [&] {
        // Set on each call because the results are drawn on this surface too, and outside the
        // timed part.
        surface.setTwipsScale();
        return 1000 * secondsOf([&] { videoPass(surface, random); });
    };
    std::vector<Measure> measures;
    for (int graphType : {2, 3, 4}) {
        app.state().graphType = graphType;
        // 31 is odd, so each median is a value that was really measured and not the mean of two.
        const Rates times = alternatingMedians(31, drawResults, videoPassOnSurface);
        static const QString names[] = {QStringLiteral("showResults 1920x1080, bars"),
                                        QStringLiteral("showResults 1920x1080, lines"),
                                        QStringLiteral("showResults 1920x1080, relative")};
        // The goal is half a video pass at most: 6 ms against 15 ms is 0.4 and meets it.
        measures.push_back({names[graphType - 2], times.ours, times.bare,
                            "ms, against one video pass", 0.5, false, times.ratio});
    }

    // A window too small for its numbers: the placement finds no clear place for most of
    // them, which costs no more than the large window's drawing.
    TKWBench small(fake.platform());
    small.startUp();
    small.resize(240, 160);
    small.show();
    const QDeadlineTimer shown(2000);
    while (!small.testAttribute(Qt::WA_Mapped) && !shown.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    BenchResults &smallResults = small.results();
    smallResults.computerName[CURRENT] = results.computerName[CURRENT];
    smallResults.computerName[REFERENCE] = results.computerName[REFERENCE];
    const auto drawSmall = [&] {
        for (int set : {CURRENT, REFERENCE}) {
            smallResults.cpu[set] = scores[set][0];
            smallResults.disk[set] = scores[set][1];
            smallResults.video[set] = scores[set][2];
        }
        // The same reset as in drawResults, so that the two sides differ in the window alone.
        smallResults.graphScale = 0;
        return 1000 * secondsOf([&] {
                   showResults(small.context());
                   small.surface().repaint();
               });
    };
    for (int graphType : {2, 3, 4}) {
        // drawResults is the baseline here and draws in the large window, whose graph type would
        // otherwise still be 4 from the loop above.
        app.state().graphType = graphType;
        small.state().graphType = graphType;
        const Rates times = alternatingMedians(31, drawSmall, drawResults);
        static const QString names[] = {QStringLiteral("showResults 240x160, bars"),
                                        QStringLiteral("showResults 240x160, lines"),
                                        QStringLiteral("showResults 240x160, relative")};
        measures.push_back({names[graphType - 2], times.ours, times.bare, "ms, against 1920x1080",
                            1.0, false, times.ratio});
    }
    return measures;
}
