#include "core/benchresults.h"
#include "graphparts.h"
#include "platform/ui/drawingsurface.h"
#include "resultstexts.h"
#include "scorewarnings.h"
#include "showresults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Bottom and top of each group's bar; the last group is the overall multiple.
constexpr double Bars[4][2] = {{106, 116}, {87, 97}, {62, 72}, {32, 42}};
constexpr QPointF NamesAt[4] = {{2, 114}, {2, 95}, {2, 70}, {1, 40}};
const QString Names[4] = {QStringLiteral("CPU"), QStringLiteral("DISK"), QStringLiteral("VIDEO"),
                          QStringLiteral("OVERALL")};
constexpr double AxisLeft = 20;
constexpr double AxisRight = 120;
constexpr double AxisY = 22;

// The decades the axis spans: from the one at or below the least multiple to the one at
// or above the largest, always with 1 among them.
struct Decades
{
    int low;
    int high;

    double x(double multiple) const
    {
        return AxisLeft + (AxisRight - AxisLeft) * (std::log10(multiple) - low) / (high - low);
    }
};

Decades decadesOf(const std::optional<double> (&multiples)[4])
{
    double least = 1;
    double largest = 1;
    for (const std::optional<double> &multiple : multiples) {
        if (multiple) {
            least = std::min(least, *multiple);
            largest = std::max(largest, *multiple);
        }
    }
    Decades decades{int(std::floor(std::log10(least))), int(std::ceil(std::log10(largest)))};
    if (decades.high == decades.low)
        ++decades.high;
    return decades;
}

QString timesText(double multiple)
{
    return ratioText(multiple) + QStringLiteral("\u00d7");
}

// The decade marks, right of their ticks as in the horizontal graph, or left of the
// tick where that would pass the window's edge. A mark that would touch the one before is
// left out; the highest and 1× are always kept.
void drawScale(DrawingSurface &surface, const Decades &decades, QList<TextBox> &taken)
{
    struct Mark
    {
        int decade;
        QString text;
        double left;
        double right;
    };
    const double windowRight = surface.scaleLeft() + surface.scaleWidth();
    QList<Mark> marks;
    for (int decade = decades.low; decade <= decades.high; ++decade) {
        const double x = decades.x(std::pow(10.0, decade));
        surface.drawLine(x, 20, x, AxisY);
        taken << TextBox{x, AxisY, x, 20};
        const QString text = timesText(std::pow(10.0, decade));
        const double width = surface.textWidth(text, surface.bold());
        const double left = x + 1.5 + width > windowRight ? x - 1.5 - width : x + 1.5;
        const bool kept = decade == 0 || decade == decades.high;
        if (!marks.isEmpty() && left <= marks.last().right) {
            if (!kept)
                continue;
            if (marks.last().decade != 0)
                marks.removeLast();
        }
        marks.append({decade, text, left, left + width});
    }
    for (const Mark &mark : marks) {
        printAt(surface, mark.left, AxisY, mark.text);
        taken << textBox(surface, mark.left, AxisY, mark.text);
    }
    surface.drawLine(AxisLeft, 120, AxisLeft, AxisY);
    surface.drawLine(AxisLeft, AxisY, AxisRight, AxisY);
    taken << TextBox{AxisLeft, 120, AxisLeft, AxisY} << TextBox{AxisLeft, AxisY, AxisRight, AxisY};
}

void sayInstead(DrawingSurface &surface, const QString &text)
{
    printAt(surface, 10, 100, text);
}
} // namespace

void drawRelativeGraph(DrawingSurface &surface, const BenchResults &results)
{
    if (results.validCount[REFERENCE] == 0) {
        sayInstead(surface, QStringLiteral("No reference loaded: nothing to compare with"));
        return;
    }
    std::optional<double> multiples[4];
    for (int group = 0; group < TotalGroup; ++group)
        multiples[group] = multiple(results, group, CURRENT);
    multiples[TotalGroup] = overallMultiple(results);
    if (!multiples[TotalGroup]) {
        sayInstead(surface, QStringLiteral("No test in common with the reference"));
        return;
    }

    const Decades decades = decadesOf(multiples);
    const double one = decades.x(1);
    const double hairline = hairlineX(surface);
    QList<TextBox> taken = takenBeforeGraph(surface);
    drawScale(surface, decades, taken);
    takeGroupNames(taken, surface, Names, NamesAt);
    taken << TextBox{one, 120, one, AxisY};

    // A bar runs from 1× to its multiple, rightwards above 1 and leftwards below.
    double ends[4] = {};
    qsizetype barIndex[4] = {};
    for (int group = 0; group < 4; ++group) {
        if (!multiples[group])
            continue;
        const double end = decades.x(*multiples[group]);
        ends[group] =
            *multiples[group] >= 1 ? std::max(end, one + hairline) : std::min(end, one - hairline);
        barIndex[group] = taken.size();
        taken << TextBox{std::min(one, ends[group]), Bars[group][1], std::max(one, ends[group]),
                         Bars[group][0]};
    }
    NumberPlacement numbers(surface, taken);

    for (int group = 0; group < 4; ++group) {
        const double top = Bars[group][1];
        if (!multiples[group]) {
            const QPointF at =
                numbers.place(textBox(surface, one + 1, top, QStringLiteral("\u2013")));
            printAt(surface, at.x(), at.y(), QStringLiteral("\u2013"));
            continue;
        }
        const double end = ends[group];
        surface.fillBox(one, Bars[group][0], end, top, SetColour[CURRENT]);
        surface.addTip(
            one, Bars[group][0], end, top,
            (group == TotalGroup ? overallTip(results) : barTip(results, group, CURRENT)) +
                barWarnings(results, group, CURRENT));
        const QString text = timesText(*multiples[group]);
        const double width = surface.textWidth(text, surface.bold());
        printNumber(surface, numbers, textBox(surface, end >= one ? end : end - width, top, text),
                    text, barIndex[group]);
    }
    // The reference is the 1× line, over the bars' feet.
    surface.drawLine(one, 120, one, AxisY, SetColour[REFERENCE]);

    drawGroupNames(surface, Names, NamesAt);
}
