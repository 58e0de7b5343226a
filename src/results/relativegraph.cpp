#include "core/benchresults.h"
#include "graphparts.h"
#include "platform/ui/drawingsurface.h"
#include "resultstexts.h"
#include "scorewarnings.h"
#include "showresults.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Bottom and top of each group's bar; the last group is the overall multiple.
constexpr double Bars[4][2] = {{106, 116}, {87, 97}, {62, 72}, {32, 42}};
// Left of the axis, each 2 units below the top of its bar.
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

    // Equal ratios take equal widths: with decades -1 to 1, 0.1 lies at 20, 1 at 70, 2 at about 85
    // and 10 at 120. The multiple must be above zero, and high must differ from low.
    double x(double multiple) const
    {
        return AxisLeft + (AxisRight - AxisLeft) * (std::log10(multiple) - low) / (high - low);
    }
};

Decades decadesOf(const std::optional<double> (&multiples)[4])
{
    // Starting both at 1 keeps the 1× line on the axis. Multiples of 0.4 and 3 give decades -1 to
    // 1.
    double least = 1;
    double largest = 1;
    for (const std::optional<double> &multiple : multiples) {
        if (multiple) {
            least = std::min(least, *multiple);
            largest = std::max(largest, *multiple);
        }
    }
    Decades decades{int(std::floor(std::log10(least))), int(std::ceil(std::log10(largest)))};
    // Happens when every multiple present is exactly 1; without the extra decade, x would divide
    // by zero.
    if (decades.high == decades.low)
        ++decades.high;
    return decades;
}

QString timesText(double multiple)
{
    return ratioText(multiple) + QStringLiteral("\u00d7");
}

// A decade mark as its exact power of ten: 1×, 10,000×, 0.001×; beyond 10^15 1e18×.
QString decadeText(int decade)
{
    if (std::abs(decade) > 15)
        return QStringLiteral("1e%1\u00d7").arg(decade);
    if (decade >= 0) {
        qint64 power = 1;
        for (int i = 0; i < decade; ++i)
            power *= 10;
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(power) +
               QStringLiteral("\u00d7");
    }
    return QStringLiteral("0.") + QString(-decade - 1, QLatin1Char('0')) +
           QStringLiteral("1\u00d7");
}

// Least room between two labels, and between a label and the red line, in pixels.
constexpr double LabelGapPixels = 4;

double pixelsToX(const DrawingSurface &surface, double pixels)
{
    return pixels * std::abs(surface.scaleWidth()) / std::max(1, surface.width());
}

// The decade marks: a tick for every decade, a label right of its tick as in the horizontal
// graph (moved left where it would pass the window's edge). Where the labels crowd, only
// every second, third, ... decade counted from 1× keeps its label, the fewest left out
// that keeps every two labels and the red line apart; 1× always keeps its own.
void drawScale(DrawingSurface &surface, const Decades &decades, QList<TextBox> &taken)
{
    struct Mark
    {
        QString text;
        double left;
        double right;
    };
    const double windowRight = surface.scaleLeft() + surface.scaleWidth();
    const double gap = pixelsToX(surface, LabelGapPixels);
    const double one = decades.x(1);
    const auto markOf = [&](int decade) {
        const double x = decades.x(std::pow(10.0, decade));
        const QString text = decadeText(decade);
        const double width = surface.textWidth(text, surface.bold());
        // Moved left only as far as the window's edge asks, to stay nearest its tick.
        const double left = std::min(x + 1.5, windowRight - gap - width);
        return Mark{text, left, left + width};
    };
    const auto clearOfLine = [&](const Mark &mark) {
        return mark.right + gap <= one || mark.left - gap >= one;
    };
    QList<Mark> marks{markOf(0)};
    for (int step = 1; step <= decades.high - decades.low; ++step) {
        QList<Mark> tried;
        bool fits = true;
        for (int decade = decades.low; decade <= decades.high && fits; ++decade) {
            if (decade % step != 0)
                continue;
            const Mark mark = markOf(decade);
            fits = (decade == 0 || clearOfLine(mark)) &&
                   (tried.isEmpty() || tried.last().right + gap <= mark.left);
            tried << mark;
        }
        if (fits) {
            marks = tried;
            break;
        }
    }
    for (int decade = decades.low; decade <= decades.high; ++decade) {
        const double x = decades.x(std::pow(10.0, decade));
        surface.drawLine(x, 20, x, AxisY);
        taken << TextBox{x, AxisY, x, 20};
    }
    for (const Mark &mark : marks) {
        printAt(surface, mark.left, AxisY, mark.text);
        taken << textBox(surface, mark.left, AxisY, mark.text);
    }
    surface.drawLine(AxisLeft, 120, AxisLeft, AxisY);
    surface.drawLine(AxisLeft, AxisY, AxisRight, AxisY);
    taken << TextBox{AxisLeft, 120, AxisLeft, AxisY} << TextBox{AxisLeft, AxisY, AxisRight, AxisY};
}

// A bar's multiple at the bar's end: beyond it, or inside it in white where beyond has no
// room; where neither has, on the other side of the 1× line in the bar's row.
void printMultiple(DrawingSurface &surface, NumberPlacement &numbers, double one, double end,
                   double top, const QString &text, qsizetype bar)
{
    const double width = surface.textWidth(text, surface.bold());
    const double gap = pixelsToX(surface, 2);
    const bool rightwards = end >= one;
    const auto boxAt = [&](double left) { return textBox(surface, left, top, text); };
    const TextBox beyond = boxAt(rightwards ? end + gap : end - gap - width);
    // Left of the axis stand the names.
    if (beyond.left >= AxisLeft && numbers.takeIfClear(beyond, -1)) {
        printAt(surface, beyond.left, top, text);
        return;
    }
    const TextBox inside = boxAt(rightwards ? end - gap - width : end + gap);
    const bool roomInside = rightwards ? inside.left >= one + gap : inside.right <= one - gap;
    if (roomInside && numbers.takeIfClear(inside, bar)) {
        const Colour drawingColour = surface.foreColour();
        surface.setForeColour(palette16(15));
        printAt(surface, inside.left, top, text);
        surface.setForeColour(drawingColour);
        return;
    }
    const TextBox across = boxAt(rightwards ? one - gap - width : one + gap);
    if (across.left >= AxisLeft && numbers.takeIfClear(across, -1)) {
        printAt(surface, across.left, top, text);
        return;
    }
    printAt(surface, beyond.left, top, text);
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
        surface.addTip(one, Bars[group][0], end, top,
                       group == TotalGroup ? overallTip(results) + overallWarnings(results)
                                           : barTip(results, group, CURRENT) +
                                                 barWarnings(results, group, CURRENT));
        printMultiple(surface, numbers, one, end, top, timesText(*multiples[group]),
                      barIndex[group]);
    }
    // The reference is the 1× line, over the bars' feet.
    surface.drawLine(one, 120, one, AxisY, SetColour[REFERENCE]);

    drawGroupNames(surface, Names, NamesAt);
}
