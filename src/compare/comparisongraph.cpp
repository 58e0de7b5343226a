/*
 * Draws grouped horizontal bars on a logarithmic scale, with a legend above and scale marks below.
 * A bar starts at the 1× line, which stands for the base, and runs right for a larger multiple or
 * left for a smaller one. The legend is laid out first because its height decides where the plot
 * begins; plotOf then fixes the box and the axis, and the marks and bars are placed through
 * ComparisonAxis::x. comparisonAxis goes through plotOf too, so equal arguments give the positions
 * that are drawn.
 */
#include "comparisongraph.h"

#include "results/resultstexts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// One palette index for each position in the list of sets, so sorting the columns doesn't change a
// set's colour.
constexpr int PaletteOfSet[MaxComparisonSets] = {12, 9, 2, 13, 6, 3, 5, 1};
constexpr double Margin = 8;

QString timesText(double multiple)
{
    return ratioText(multiple) + QStringLiteral("\u00d7");
}

QString legendText(const QList<ComparisonSet> &sets, int set)
{
    QString text = setLetter(set) + QStringLiteral("  ") + setHeading(sets, set);
    if (set == 0)
        text += QStringLiteral(" (base)");
    return text;
}

// The legend's entries in rows across the width; where each starts, and the rows' bottom.
struct Legend
{
    QList<QPointF> at;
    QList<int> sets;
    double bottom = 0;
};

// Places the base first, then the sets of the columns in the order given, so the legend matches
// the order of the bars. A set without a column has no entry unless it is the base.
Legend legendOf(const QRectF &area, const QList<ComparisonSet> &sets,
                const QList<ComparisonColumn> &columns, const QFontMetricsF &metrics)
{
    Legend legend;
    QList<int> named{0};
    for (const ComparisonColumn &column : columns)
        named << column.set;
    const double box = metrics.height();
    double x = area.left() + Margin;
    double y = area.top() + Margin;
    for (int set : named) {
        // An entry is a box one text height wide, a gap of 0.4 heights and the text. With a height
        // of 10 and a text of 100 it takes 114, and the next entry starts 129 further on.
        const double width = box * 1.4 + metrics.horizontalAdvance(legendText(sets, set));
        // The first entry of a row is never moved down, so a text wider than the area can't leave
        // an empty row.
        if (x > area.left() + Margin && x + width > area.right() - Margin) {
            x = area.left() + Margin;
            y += metrics.height() * 1.3;
        }
        legend.at << QPointF(x, y);
        legend.sets << set;
        x += width + box * 1.5;
    }
    legend.bottom = y + metrics.height();
    return legend;
}

double labelRoom(const QList<ComparisonColumn> &columns, const QFontMetricsF &metrics)
{
    // The widest multiple's text decides the room right of the bars, with "10×" as the least.
    double widest = metrics.horizontalAdvance(QStringLiteral("10\u00d7"));
    for (const ComparisonColumn &column : columns) {
        for (const std::optional<double> &multiple : column.multiples) {
            if (multiple)
                widest = std::max(widest, metrics.horizontalAdvance(timesText(*multiple)));
        }
    }
    return widest + Margin;
}

double namesRoom(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (int group = 0; group < 4; ++group)
        widest = std::max(widest, metrics.horizontalAdvance(groupName(group)));
    return widest + 2 * Margin;
}

struct Plot
{
    QRectF box; // where the bars go
    ComparisonAxis axis;
};

Plot plotOf(const QRectF &area, const QList<ComparisonSet> &sets,
            const QList<ComparisonColumn> &columns, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const Legend legend = legendOf(area, sets, columns, metrics);
    Plot plot;
    const double left = area.left() + namesRoom(metrics);
    const double right = area.right() - labelRoom(columns, metrics);
    const double top = legend.bottom + metrics.height();
    const double bottom = area.bottom() - Margin - metrics.height() * 1.5;
    // The box is at least one unit wide and high, so a tiny area can't turn it inside out.
    plot.box =
        QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));

    // Starting both at 1 keeps the 1× line within the axis even if the multiples all lie on one
    // side of it.
    double least = 1;
    double largest = 1;
    for (const ComparisonColumn &column : columns) {
        for (int group = 0; group < 4; ++group) {
            if (const std::optional<double> &multiple = column.multiples[size_t(group)]) {
                least = std::min(least, *multiple);
                largest = std::max(largest, *multiple);
            }
            // Intervals count as well, since their ends can reach into a decade that no bar
            // touches.
            if (const std::optional<MultipleInterval> &interval = column.intervals[size_t(group)]) {
                least = std::min(least, interval->low);
                largest = std::max(largest, interval->high);
            }
        }
    }
    plot.axis.left = plot.box.left();
    plot.axis.right = plot.box.right();
    // The axis widens to whole decades: multiples from 0.4 to 25 have logarithms of about -0.4 and
    // 1.4, which become -1 and 2, an axis from 0.1× to 100×.
    plot.axis.low = int(std::floor(std::log10(least)));
    plot.axis.high = int(std::ceil(std::log10(largest)));
    // If no value differs from 1, both ends are 0; the extra decade keeps x() from dividing by
    // zero.
    if (plot.axis.high == plot.axis.low)
        ++plot.axis.high;
    return plot;
}

void drawScale(QPainter &painter, const Plot &plot, const QFontMetricsF &metrics)
{
    const QRectF &box = plot.box;
    double lastRight = -1e9;
    for (int decade = plot.axis.low; decade <= plot.axis.high; ++decade) {
        const double x = plot.axis.x(std::pow(10.0, decade));
        painter.setPen(QPen(toQColor(palette16(7)), 1));
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        painter.setPen(QPen(toQColor(palette16(0)), 1));
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + 4));
        // A decade is a round number, written as such whatever the rule for multiples.
        const QString text = scoreText(std::pow(10.0, decade)) + QStringLiteral("\u00d7");
        const double width = metrics.horizontalAdvance(text);
        const double left = x - width / 2;
        // A mark that would touch the one before is left out; 1× is always drawn.
        if (left <= lastRight + 4 && decade != 0)
            continue;
        painter.drawText(QPointF(left, box.bottom() + 4 + metrics.ascent()), text);
        lastRight = left + width;
    }
    painter.drawLine(box.bottomLeft(), box.bottomRight());
}
} // namespace

Colour comparisonColour(int set)
{
    // A position outside the table takes the nearest entry instead of reading past it.
    return palette16(PaletteOfSet[std::clamp(set, 0, MaxComparisonSets - 1)]);
}

double ComparisonAxis::x(double multiple) const
{
    // Linear in the logarithm, so equal ratios take equal widths. With left 100, right 400, low -1
    // and high 2, a multiple of 10 lands at 100 + 300 * 2 / 3 = 300. The multiple has to be above
    // zero, and high has to differ from low.
    return left + (right - left) * (std::log10(multiple) - low) / (high - low);
}

ComparisonAxis comparisonAxis(const QRectF &area, const QList<ComparisonSet> &sets,
                              const QList<ComparisonColumn> &columns, const QFont &font)
{
    return plotOf(area, sets, columns, font).axis;
}

void drawComparisonGraph(QPainter &painter, const QRectF &area, const QList<ComparisonSet> &sets,
                         const QList<ComparisonColumn> &columns, const QFont &font)
{
    painter.save();
    painter.setFont(font);
    painter.fillRect(area, toQColor(palette16(15)));
    if (sets.isEmpty()) {
        painter.setPen(toQColor(palette16(0)));
        painter.drawText(area, Qt::AlignCenter,
                         QStringLiteral("No computers yet: the first one added is the base"));
        // The early way out has to undo the save as well, or the caller's painter would keep this
        // font and pen.
        painter.restore();
        return;
    }
    const QFontMetricsF metrics(font);
    const QColor black = toQColor(palette16(0));

    const Legend legend = legendOf(area, sets, columns, metrics);
    const double box = metrics.height();
    for (qsizetype entry = 0; entry < legend.sets.size(); ++entry) {
        const QPointF at = legend.at[entry];
        const int set = legend.sets[entry];
        painter.fillRect(QRectF(at.x(), at.y() + box * 0.15, box, box * 0.7),
                         toQColor(comparisonColour(set)));
        painter.setPen(black);
        painter.drawText(QPointF(at.x() + box * 1.4, at.y() + metrics.ascent()),
                         legendText(sets, set));
    }

    const Plot plot = plotOf(area, sets, columns, font);
    drawScale(painter, plot, metrics);
    const double one = plot.axis.x(1);
    const double band = plot.box.height() / 4;
    // With no columns, a count of one avoids a division by zero, and the loop below draws no bars.
    const qsizetype count = std::max<qsizetype>(1, columns.size());
    // The bars share 80% of the band but take at most 1.6 text heights each. With a band of 100, a
    // height of 16 and two columns, 40 is cut to 25.6, and the bars start (100 - 51.2) / 2 = 24.4
    // below the band's top.
    const double thickness = std::min(band * 0.8 / double(count), box * 1.6);
    for (int group = 0; group < 4; ++group) {
        const double bandTop = plot.box.top() + band * group;
        painter.setPen(black);
        // drawText takes the baseline, so going up half the height and down the ascent centres the
        // text on the band.
        painter.drawText(QPointF(area.left() + Margin,
                                 bandTop + band / 2 - metrics.height() / 2 + metrics.ascent()),
                         groupName(group));
        const double first = bandTop + (band - thickness * double(count)) / 2;
        for (qsizetype index = 0; index < columns.size(); ++index) {
            const ComparisonColumn &column = columns[index];
            const double top = first + thickness * double(index);
            const double middle = top + thickness / 2;
            const std::optional<double> &multiple = column.multiples[size_t(group)];
            painter.setPen(black);
            // A missing multiple shows as a dash beside the 1× line and keeps its slot, so a
            // column has the same place in each group.
            if (!multiple) {
                painter.drawText(QPointF(one + 4, middle - metrics.height() / 2 + metrics.ascent()),
                                 QStringLiteral("\u2013"));
                continue;
            }
            const double end = plot.axis.x(*multiple);
            // min and max keep the rectangle the right way round on both sides of the 1× line; the
            // inset of one separates neighbouring bars.
            const QRectF bar(QPointF(std::min(one, end), top + 1),
                             QPointF(std::max(one, end), top + thickness - 1));
            painter.fillRect(bar, toQColor(comparisonColour(column.set)));
            double reachLeft = bar.left();
            double reachRight = bar.right();
            if (const std::optional<MultipleInterval> &interval = column.intervals[size_t(group)]) {
                const double low = plot.axis.x(interval->low);
                const double high = plot.axis.x(interval->high);
                const double cap = thickness * 0.3;
                painter.setPen(QPen(black, 1.5));
                painter.drawLine(QPointF(low, middle), QPointF(high, middle));
                painter.drawLine(QPointF(low, middle - cap), QPointF(low, middle + cap));
                painter.drawLine(QPointF(high, middle - cap), QPointF(high, middle + cap));
                reachLeft = std::min(reachLeft, low);
                reachRight = std::max(reachRight, high);
            }
            const QString text = timesText(*multiple);
            const double width = metrics.horizontalAdvance(text);
            // The label goes on the side the bar grows to, right from 1× upwards and left below
            // it, and clear of the interval's end if that reaches further than the bar.
            const double x = *multiple >= 1 ? reachRight + 4 : reachLeft - 4 - width;
            painter.setPen(black);
            painter.drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()), text);
        }
    }
    // The base is the 1× line, over the bars' feet.
    painter.setPen(QPen(toQColor(comparisonColour(0)), 2));
    painter.drawLine(QPointF(one, plot.box.top()), QPointF(one, plot.box.bottom()));
    painter.restore();
}
