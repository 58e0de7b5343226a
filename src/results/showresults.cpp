#include "showresults.h"

#include "core/appcontext.h"
#include "core/dostextfile.h"
#include "graphparts.h"
#include "numberplacement.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"
#include "resultstexts.h"
#include "scorewarnings.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr Colour BarShadow = rgbColour(1, 1, 1);
const QString GroupNames[4] = {QStringLiteral("CPU"), QStringLiteral("DISK"),
                               QStringLiteral("VIDEO"), QStringLiteral("TOTAL")};

void setGraphCoordinates(DrawingSurface &surface)
{
    // The vertical axis runs from 180 at the top to 0 at the bottom, so larger y values lie
    // higher; x runs from 0 to 130. All the coordinates below are in these units.
    surface.setScale(0, 180, 130, 0);
}

QString scaleText(int percent)
{
    return percent == 0 ? QStringLiteral("0%") : QString::number(percent);
}

// The height of a group's bar in graph units; none when there is no result or the
// value cannot be drawn.
std::optional<double> barHeight(const BenchResults &results, int group, int set)
{
    // The scale is a hundredth of the highest score, so the best bar is 100 units long. With a
    // highest score of 500 the scale is 5, and a score of 250 gives 50 units.
    const double height = groupScore(results, group, set) / results.graphScale;
    if (!hasResult(results, group, set) || !std::isfinite(height))
        return std::nullopt;
    return height;
}

void normaliseScores(BenchResults &results)
{
    for (int set : {CURRENT, REFERENCE}) {
        // The total is left out of the search: as a mean of these three scores it cannot exceed
        // the highest of them.
        double highest = results.cpu[set];
        if (results.disk[set] > highest)
            highest = results.disk[set];
        if (results.video[set] > highest)
            highest = results.video[set];
        results.maxScore[set] = highest;
    }

    const double larger = results.maxScore[CURRENT] > results.maxScore[REFERENCE]
                              ? results.maxScore[CURRENT]
                              : results.maxScore[REFERENCE];
    // A step whose result is no finite number is passed over, as any failing step is.
    if (std::isfinite(larger / 100))
        results.graphScale = larger / 100;

    // With both sets empty the scale is 0 and there is nothing to compare. Only a score
    // that is no result already becomes 2: a measured score far below the other set's is
    // still a measurement, and a later save writes it.
    if (results.graphScale != 0) {
        for (int set : {CURRENT, REFERENCE}) {
            for (double *score : {&results.cpu[set], &results.disk[set], &results.video[set]}) {
                // With a scale of 5, a score of 0 becomes 2, while a score of 3 stays as it is
                // although its bar is just 0.6 units long.
                if (*score <= NoResult && *score / results.graphScale < NoResult)
                    *score = NoResult;
            }
        }
    }

    // Must follow the comparison with 0 above, which would otherwise take two empty sets for
    // comparable ones. The lower limit also keeps barHeight() from dividing by zero. With a
    // highest score of 4 the scale would be 0.04; raised to 0.1, it gives that bar 40 units
    // instead of 100.
    if (results.graphScale < 0.1)
        results.graphScale = 0.1;

    // Comes last because totals and counts are taken from the scores as replaced above. A total
    // that is no finite number leaves the previous one in place.
    for (int set : {CURRENT, REFERENCE}) {
        const double total = totalOf(results, set);
        if (std::isfinite(total))
            results.total[set] = total;
        results.validCount[set] = resultCount(results, set);
    }
}

QString legendText(const QString &name, const QString &role)
{
    // A set without a computer name loses its role as well and reads just None.
    return name.isEmpty() ? QStringLiteral("None") : name + role;
}

void drawLegend(DrawingSurface &surface, const BenchResults &results)
{
    // The first two boxes lie one unit to the left of and below the coloured ones. Drawn first,
    // they stay visible along two edges as shadows.
    surface.fillBox(1, 160, 6, 152, palette16(0));
    surface.fillBox(1, 150, 6, 142, palette16(0));
    surface.fillBox(2, 161, 7, 153, palette16(9));
    surface.fillBox(2, 151, 7, 143, palette16(12));

    // Called once before and once after the legend texts; the two calls belong together, so
    // nothing between them may leave the function early.
    switchTextWeight(surface);
    surface.setForeColour(palette16(9));
    printAt(surface, 8, 161,
            legendText(results.computerName[CURRENT], QStringLiteral(" (Current)   ")));
    surface.setForeColour(palette16(12));
    printAt(surface, 8, 152,
            legendText(results.computerName[REFERENCE], QStringLiteral(" (Reference)")));

    surface.setForeColour(palette16(0));
    switchTextWeight(surface);
    surface.setForeColour(palette16(9));
}

} // namespace

void showResults(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    AppState &state = context.state;
    DrawingSurface &surface = context.windows.resultsSurface();

    dialogs.setHourglass(true);
    context.windows.hideStartupPicture();

    if (state.screenColour < 0)
        state.screenColour = 0;
    surface.setBackColour(Colour(state.screenColour));

    setGraphCoordinates(surface);
    surface.setForeColour(palette16(9));

    normaliseScores(context.results);
    drawLegend(surface, context.results);

    if (state.graphType == 2)
        drawVerticalGraph(surface, context.results);
    else if (state.graphType == 3)
        drawHorizontalGraph(surface, context.results);
    else if (state.graphType == 4)
        drawRelativeGraph(surface, context.results);
    // The picture is pixels only; screen readers get the drawn scores in words.
    surface.setAccessibleName(QStringLiteral("Benchmark results"));
    surface.setAccessibleDescription(
        state.graphType >= 2 && state.graphType <= 4
            ? resultsDescription(context.results, state.graphType == 4) +
                  warningsDescription(context.results)
            : QString());

    dialogs.setHourglass(false);
    state.resultsOnScreen = 1;
}

void drawVerticalGraph(DrawingSurface &surface, const BenchResults &results)
{
    // The base line is drawn over the bars' foot: a bar far below the other set's is
    // three pixels high, which leaves a row or two above the line whichever way the
    // corners round.
    const double hairline = hairlineY(surface);
    const double width = surface.scaleWidth();
    static constexpr QPointF NamesAt[4] = {{15, 14}, {45, 14}, {75, 14}, {105, 14}};

    // The numbers keep clear of the legend, of every bar and shadow, of the scales and of
    // the group names, also of those drawn after them.
    QList<TextBox> taken = takenBeforeGraph(surface);
    for (int y = 120; y >= 20; y -= 10) {
        taken << textBox(surface, 2, y + 1.5, scaleText(y - 20))
              << textBox(surface, width - 9, y + 1.5, scaleText(y - 20))
              << TextBox{0, double(y), 2, double(y)}
              << TextBox{width - 2, double(y), width, double(y)};
    }
    taken << TextBox{0, 20, 130, 20};
    takeGroupNames(taken, surface, GroupNames, NamesAt);
    // Each bar and its shadow: the shadow from shadowLeft, the bar one unit right of it,
    // both to right; height 0 where the set has no score.
    struct Bar
    {
        double shadowLeft = 0;
        double right = 0;
        double height = 0;
    };
    Bar bars[4][2] = {};
    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            const std::optional<double> score = barHeight(results, group, set);
            if (!score)
                continue;
            Bar &bar = bars[group][set];
            bar = {10 + 30.0 * group + 11 * set, 20 + 30.0 * group + 10 * set,
                   std::max(*score, hairline)};
            taken << TextBox{bar.shadowLeft, std::max(20.0, 18 + bar.height), bar.right, 20}
                  << TextBox{bar.shadowLeft + 1, 20 + bar.height, bar.right, 20};
        }
    }
    NumberPlacement numbers(surface, taken);

    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            const auto [shadowLeft, right, height] = bars[group][set];
            if (height == 0)
                continue;
            // A shadow lower than the base line would hang below it.
            if (18 + height > 20)
                surface.fillBox(shadowLeft, 20, right, 18 + height, BarShadow);
            surface.fillBox(shadowLeft + 1, 20, right, 20 + height, SetColour[set]);
            surface.addTip(shadowLeft + 1, 20, right, 20 + height,
                           barTip(results, group, set) + barWarnings(results, group, set));
            const QString number = numericPrintForm(groupScore(results, group, set));
            TextBox box = textBox(surface, shadowLeft, 30 + height, number);
            const double pastEdge = std::max(0.0, box.right - width);
            box.left -= pastEdge;
            box.right -= pastEdge;
            const QPointF at = numbers.place(box);
            printAt(surface, at.x(), at.y(), number);
        }
    }

    for (int y = 120; y >= 20; y -= 10) {
        surface.drawLine(0, y, 2, y);
        printAt(surface, 2, y + 1.5, scaleText(y - 20));
        surface.drawLine(width - 2, y, width, y);
        printAt(surface, width - 9, y + 1.5, scaleText(y - 20));
    }
    surface.drawLine(0, 20, 130, 20);

    drawGroupNames(surface, GroupNames, NamesAt);
}

void drawHorizontalGraph(DrawingSurface &surface, const BenchResults &results)
{
    // Bottom and top of each bar, by group and set.
    static constexpr double Bars[4][2][2] = {
        {{112, 120}, {102, 110}},
        {{88, 97}, {78, 86}},
        {{64, 72}, {54, 62}},
        {{36, 44}, {26, 34}},
    };
    static constexpr QPointF NamesAt[4] = {{2, 114}, {2, 95}, {2, 70}, {1, 40}};

    const double hairline = hairlineX(surface);
    QList<TextBox> taken = takenBeforeGraph(surface);
    for (int x = 20; x <= 120; x += 10)
        taken << textBox(surface, x + 1.5, 22, scaleText(x - 20))
              << TextBox{double(x), 22, double(x), 20};
    taken << TextBox{20, 120, 20, 22} << TextBox{20, 22, 120, 22};
    takeGroupNames(taken, surface, GroupNames, NamesAt);
    double lengths[4][2] = {};
    qsizetype barIndex[4][2] = {};
    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            const std::optional<double> bar = barHeight(results, group, set);
            if (!bar)
                continue;
            lengths[group][set] = std::max(*bar, hairline);
            barIndex[group][set] = taken.size();
            taken << TextBox{21, Bars[group][set][1], 21 + lengths[group][set],
                             Bars[group][set][0]};
        }
    }
    NumberPlacement numbers(surface, taken);

    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            if (lengths[group][set] == 0)
                continue;
            const double end = 21 + lengths[group][set];
            const double top = Bars[group][set][1];
            surface.fillBox(21, Bars[group][set][0], end, top, SetColour[set]);
            surface.addTip(21, Bars[group][set][0], end, top,
                           barTip(results, group, set) + barWarnings(results, group, set));
            const QString number = numericPrintForm(groupScore(results, group, set));
            printNumber(surface, numbers, textBox(surface, end, top, number), number,
                        barIndex[group][set]);
        }
    }

    for (int x = 20; x <= 120; x += 10) {
        surface.drawLine(x, 20, x, 22);
        printAt(surface, x + 1.5, 22, scaleText(x - 20));
    }
    surface.drawLine(20, 120, 20, 22);
    surface.drawLine(20, 22, 120, 22);

    drawGroupNames(surface, GroupNames, NamesAt);
}
