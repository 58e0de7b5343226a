#pragma once

#include "compare/comparisontable.h"
#include "platform/ui/colour.h"

#include <QRectF>

class QFont;
class QPainter;

// The colour of a set, by its place among the sets, so that hiding others keeps it: the
// base takes the reference's red, the others blue, green and on through the 16 colours.
Colour comparisonColour(int set);

// The multiples' axis: decades from the one at or below the least multiple or interval
// end to the one at or above the largest, always with 1 among them, on a log scale.
struct ComparisonAxis
{
    double left = 0;
    double right = 0;
    int low = 0;
    int high = 1;

    double x(double multiple) const;
};

// Where the graph of these columns puts its axis in area, as drawComparisonGraph draws it.
ComparisonAxis comparisonAxis(const QRectF &area, const QList<ComparisonSet> &sets,
                              const QList<ComparisonColumn> &columns, const QFont &font);

// The grouped relative graph: per test a bar for every column from 1× to its multiple,
// with the interval as a whisker where there is one, the base as the 1× line, and a legend
// naming each computer in its colour. The window and the SVG export both draw with it.
void drawComparisonGraph(QPainter &painter, const QRectF &area, const QList<ComparisonSet> &sets,
                         const QList<ComparisonColumn> &columns, const QFont &font);
