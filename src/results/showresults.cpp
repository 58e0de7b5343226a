#include "showresults.h"

#include "core/appcontext.h"
#include "numberplacement.h"
#include "platform/dialogservice.h"
#include "platform/dostextfile.h"
#include "platform/drawingsurface.h"
#include "resultstexts.h"
#include "scorewarnings.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr Colour SetColour[2] = {rgbColour(0, 0, 255), rgbColour(255, 0, 0)};
constexpr Colour BarShadow = rgbColour(1, 1, 1);

void setGraphCoordinates(DrawingSurface &surface)
{
    surface.setScale(0, 180, 130, 0);
}

void switchTextWeight(DrawingSurface &surface)
{
    surface.setBold(!surface.bold());
}

void printAt(DrawingSurface &surface, double x, double y, const QString &text)
{
    surface.setCurrentPosition(x, y);
    surface.print(text);
}

QString scaleText(int percent)
{
    return percent == 0 ? QStringLiteral("0%") : QString::number(percent);
}

// The height of a group's bar in graph units; none when there is no result or the
// value cannot be drawn.
std::optional<double> barHeight(const BenchResults &results, int group, int set)
{
    const double height = groupScore(results, group, set) / results.graphScale;
    if (!hasResult(results, group, set) || !std::isfinite(height))
        return std::nullopt;
    return height;
}

// The names are drawn twice, black and then yellow one unit higher, for a shadow
// effect; TOTAL in the other text weight.
void drawGroupNames(DrawingSurface &surface, const QPointF (&shadowAt)[4])
{
    for (int pass = 0; pass < 2; ++pass) {
        surface.setForeColour(palette16(pass == 0 ? 0 : 14));
        for (int group = 0; group < 4; ++group) {
            if (group == TotalGroup)
                switchTextWeight(surface);
            printAt(surface, shadowAt[group].x(), shadowAt[group].y() + pass, groupName(group));
            if (group == TotalGroup)
                switchTextWeight(surface);
        }
    }
}

void normaliseScores(BenchResults &results)
{
    for (int set : {CURRENT, REFERENCE}) {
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
                if (*score <= NoResult && *score / results.graphScale < NoResult)
                    *score = NoResult;
            }
        }
    }

    if (results.graphScale < 0.1)
        results.graphScale = 0.1;

    for (int set : {CURRENT, REFERENCE}) {
        const double total = totalOf(results, set);
        if (std::isfinite(total))
            results.total[set] = total;
        results.validCount[set] = resultCount(results, set);
    }
}

QString legendText(const QString &name, const QString &role)
{
    return name.isEmpty() ? QStringLiteral("None") : name + role;
}

void drawLegend(DrawingSurface &surface, const BenchResults &results)
{
    surface.fillBox(1, 160, 6, 152, palette16(0));
    surface.fillBox(1, 150, 6, 142, palette16(0));
    surface.fillBox(2, 161, 7, 153, palette16(9));
    surface.fillBox(2, 151, 7, 143, palette16(12));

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
        drawVerticalGraph(context);
    else if (state.graphType == 3)
        drawHorizontalGraph(context);
    // The picture is pixels only; screen readers get the drawn scores in words.
    surface.setAccessibleName(QStringLiteral("Benchmark results"));
    surface.setAccessibleDescription(state.graphType == 2 || state.graphType == 3
                                         ? resultsDescription(context.results) +
                                               warningsDescription(context.results)
                                         : QString());

    dialogs.setHourglass(false);
    state.resultsOnScreen = 1;
}

void drawVerticalGraph(AppContext &context)
{
    DrawingSurface &surface = context.windows.resultsSurface();
    const BenchResults &results = context.results;
    // The base line is drawn over the bars' foot: a bar far below the other set's is
    // three pixels high, which leaves a row or two above the line whichever way the
    // corners round.
    const double hairline = 3 * std::abs(surface.scaleHeight()) / std::max(1, surface.height());
    const double width = surface.scaleWidth();
    // The numbers keep clear of the legend and of the scale texts drawn after them.
    QList<TextBox> taken = printedBoxes(surface);
    for (int y = 120; y >= 20; y -= 10) {
        taken << textBox(surface, 2, y + 1.5, scaleText(y - 20))
              << textBox(surface, width - 9, y + 1.5, scaleText(y - 20));
    }
    NumberPlacement numbers(surface, taken, false);

    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            const std::optional<double> bar = barHeight(results, group, set);
            if (!bar)
                continue;
            const double height = std::max(*bar, hairline);
            const double shadowLeft = 10 + 30 * group + 11 * set;
            const double right = 20 + 30 * group + 10 * set;
            surface.fillBox(shadowLeft, 20, right, 18 + height, BarShadow);
            surface.fillBox(shadowLeft + 1, 20, right, 20 + height, SetColour[set]);
            surface.addTip(shadowLeft + 1, 20, right, 20 + height,
                           barTip(results, group, set) + barWarnings(results, group, set));
            const QString number = numericPrintForm(groupScore(results, group, set));
            TextBox box = textBox(surface, shadowLeft, 30 + *bar, number);
            const double pastEdge = std::max(0.0, box.right - width);
            box.left -= pastEdge;
            box.right -= pastEdge;
            printAt(surface, box.left, numbers.clearTop(box), number);
        }
    }

    for (int y = 120; y >= 20; y -= 10) {
        surface.drawLine(0, y, 2, y);
        printAt(surface, 2, y + 1.5, scaleText(y - 20));
        surface.drawLine(width - 2, y, width, y);
        printAt(surface, width - 9, y + 1.5, scaleText(y - 20));
    }
    surface.drawLine(0, 20, 130, 20);

    drawGroupNames(surface, {{15, 14}, {45, 14}, {75, 14}, {105, 14}});
}

void drawHorizontalGraph(AppContext &context)
{
    // Bottom and top of each bar, by group and set.
    static constexpr double Bars[4][2][2] = {
        {{112, 120}, {102, 110}},
        {{88, 97}, {78, 86}},
        {{64, 72}, {54, 62}},
        {{36, 44}, {26, 34}},
    };

    DrawingSurface &surface = context.windows.resultsSurface();
    const BenchResults &results = context.results;
    QList<TextBox> taken = printedBoxes(surface);
    for (int x = 20; x <= 120; x += 10)
        taken << textBox(surface, x + 1.5, 22, scaleText(x - 20));
    NumberPlacement numbers(surface, taken, true);
    const Colour drawingColour = surface.foreColour();

    for (int group = 0; group < 4; ++group) {
        for (int set : {CURRENT, REFERENCE}) {
            const std::optional<double> bar = barHeight(results, group, set);
            if (!bar)
                continue;
            const double end = 21 + *bar;
            const double top = Bars[group][set][1];
            surface.fillBox(21, Bars[group][set][0], end, top, SetColour[set]);
            surface.addTip(21, Bars[group][set][0], end, top,
                           barTip(results, group, set) + barWarnings(results, group, set));
            const QString number = numericPrintForm(groupScore(results, group, set));
            TextBox box = textBox(surface, end, top, number);
            // A number that would pass the right edge goes inside its bar, in white to
            // stand out on blue and red alike.
            const bool inside = box.right > surface.scaleLeft() + surface.scaleWidth();
            if (inside) {
                box.right = end;
                box.left = end - surface.textWidth(number, surface.bold());
                surface.setForeColour(palette16(15));
            }
            printAt(surface, box.left, numbers.clearTop(box), number);
            surface.setForeColour(drawingColour);
        }
    }

    for (int x = 20; x <= 120; x += 10) {
        surface.drawLine(x, 20, x, 22);
        printAt(surface, x + 1.5, 22, scaleText(x - 20));
    }
    surface.drawLine(20, 120, 20, 22);
    surface.drawLine(20, 22, 120, 22);

    drawGroupNames(surface, {{2, 114}, {2, 95}, {2, 70}, {1, 40}});
}
