#include "perfmeasures.h"
#include "rounds.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {
// Scores of 98, 100, 101, 99 and 102 give 100 * (102 - 98) / 100 = 4. The list must not be empty,
// and the middle element is the true median only for an odd count.
double spreadPercent(QList<double> scores)
{
    std::sort(scores.begin(), scores.end());
    return 100 * (scores.last() - scores.first()) / scores[scores.size() / 2];
}

// The score of one `--run cpu` of the program, 0 when it fails.
double oneCpuRun()
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(TKW_EXECUTABLE),
              {QStringLiteral("--run"), QStringLiteral("cpu"), QStringLiteral("--json")});
    if (!run.waitForFinished(60'000) || run.exitCode() != 0)
        return 0;
    const QJsonObject scores =
        QJsonDocument::fromJson(run.readAllStandardOutput()).object()["scores"].toObject();
    return scores["cpu"].toObject()["score"].toDouble();
}
// The score of the bare loop run as a process of its own, as the program's run is: both
// then start fresh, on whichever processor the machine gives a new process.
double oneBareRun()
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-bare-cpu")});
    if (!run.waitForFinished(60'000) || run.exitCode() != 0)
        return 0;
    return run.readAllStandardOutput().trimmed().toDouble();
}
} // namespace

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
    // Missing keys give an empty list or a median of 0, and both are stopped here before the
    // division.
    if (runs.size() != 5 || median <= 0)
        return failed;
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    return {failed.name, 100 * (*high - *low) / median, 0, failed.unit, 3, false};
}

Measure measureSpreadAgainstBare()
{
    // Seven rounds of five runs each, the program's and the bare loop's in turns (ours,
    // bare, bare, ours, ...) so that a busier stretch of the machine falls on both, each
    // run a process of its own; the row gives the medians of the rounds' spreads and the
    // goal is on their difference.
    constexpr int Rounds = 7;
    Measure spread{"CPU score spread vs bare, 5 each, median of 7 rounds",
                   -1,
                   0,
                   "points of % of median",
                   1,
                   false,
                   0,
                   true};
    std::vector<double> oursSpreads;
    std::vector<double> bareSpreads;
    for (int round = 0; round < Rounds; ++round) {
        QList<double> ours;
        QList<double> bare;
        for (int turn = 0; turn < 5; ++turn) {
            if (turn % 2 == 0) {
                ours << oneCpuRun();
                bare << oneBareRun();
            } else {
                bare << oneBareRun();
                ours << oneCpuRun();
            }
            if (ours.last() <= 0 || bare.last() <= 0) {
                std::fprintf(stderr, "tkw_perf: %s --run cpu did not succeed\n", TKW_EXECUTABLE);
                return spread;
            }
        }
        oursSpreads.push_back(spreadPercent(ours));
        bareSpreads.push_back(spreadPercent(bare));
        std::fprintf(stderr, "tkw_perf: round %d: spread %.1f %% (program), %.1f %% (bare)\n",
                     round + 1, oursSpreads.back(), bareSpreads.back());
    }
    spread.ours = median(oursSpreads);
    spread.baseline = median(bareSpreads);
    return spread;
}
