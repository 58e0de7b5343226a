#include "perfmeasures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>

Measure measureRepeatability()
{
    const Measure failed{"CPU score spread, 5 runs", -1, 0, "% of median", 3, false};
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(TKW_EXECUTABLE),
              {QStringLiteral("--run"), QStringLiteral("cpu"), QStringLiteral("--repeat"),
               QStringLiteral("5"), QStringLiteral("--json")});
    if (!run.waitForFinished(120'000) || run.exitCode() != 0) {
        std::fprintf(stderr, "tkw_perf: %s --run cpu did not succeed\n", TKW_EXECUTABLE);
        return failed;
    }
    const QJsonObject scores =
        QJsonDocument::fromJson(run.readAllStandardOutput()).object()["scores"].toObject();
    const QJsonObject cpu = scores["cpu"].toObject();
    QList<double> runs;
    for (const QJsonValue &value : cpu["runs"].toArray())
        runs << value.toDouble();
    const double median = cpu["score"].toDouble();
    if (runs.size() != 5 || median <= 0)
        return failed;
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    return {failed.name, 100 * (*high - *low) / median, 0, failed.unit, 3, false};
}
