#include "perfmeasures.h"
#include "rounds.h"

#include "app/tkwbench.h"
#include "platform/testing/fakeplatform.h"
#include "platform/ui/drawingsurface.h"
#include "results/showresults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

std::vector<Measure> measureShowResults()
{
    FakePlatform fake;
    TKWBench app(fake.platform());
    app.startUp();
    app.resize(1920, 1080);
    app.show();
    const QDeadlineTimer deadline(2000);
    while (!app.testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();

    BenchResults &results = app.results();
    results.computerName[CURRENT] = QStringLiteral("This computer");
    results.computerName[REFERENCE] = QStringLiteral("486DX-33");
    const double scores[2][3] = {{1234567, 45678, 98765}, {1000, 1000, 1000}};
    std::vector<Measure> measures;
    for (int graphType : {2, 3, 4}) {
        app.state().graphType = graphType;
        std::vector<double> times;
        for (int i = 0; i < 31; ++i) {
            for (int set : {CURRENT, REFERENCE}) {
                results.cpu[set] = scores[set][0];
                results.disk[set] = scores[set][1];
                results.video[set] = scores[set][2];
            }
            results.graphScale = 0;
            // The drawing and the repaint that puts it on the screen.
            times.push_back(1000 * secondsOf([&] {
                                showResults(app.context());
                                app.surface().repaint();
                            }));
        }
        static const QString names[] = {QStringLiteral("showResults 1920x1080, bars"),
                                        QStringLiteral("showResults 1920x1080, lines"),
                                        QStringLiteral("showResults 1920x1080, relative")};
        measures.push_back({names[graphType - 2], median(times), 0, "ms", 5, false});
    }
    return measures;
}
