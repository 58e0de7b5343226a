/*
 * Holds the drawing steps the graphs share: shadowed group names, least bar thickness, and numbers
 * that keep clear of what is already there. Boxes are gathered in a list of taken places before
 * the numbers are placed, and printNumber then chooses each number's place through
 * NumberPlacement.
 */
#include "graphparts.h"

#include "platform/ui/drawingsurface.h"

#include <algorithm>
#include <cmath>

// Toggles rather than sets, so a second call restores the weight.
void switchTextWeight(DrawingSurface &surface)
{
    surface.setBold(!surface.bold());
}

void printAt(DrawingSurface &surface, double x, double y, const QString &text)
{
    surface.setCurrentPosition(x, y);
    surface.printKeptText(text);
}

void drawGroupNames(DrawingSurface &surface, const QString (&names)[4],
                    const QPointF (&shadowAt)[4])
{
    // The black pass is finished before the yellow one starts, so no shadow covers a name. The
    // fore colour is left yellow.
    for (int pass = 0; pass < 2; ++pass) {
        surface.setForeColour(palette16(pass == 0 ? 0 : 14));
        for (int group = 0; group < 4; ++group) {
            if (group == 3)
                switchTextWeight(surface);
            printAt(surface, shadowAt[group].x(), shadowAt[group].y() + pass, names[group]);
            if (group == 3)
                switchTextWeight(surface);
        }
    }
}

void takeGroupNames(QList<TextBox> &taken, const DrawingSurface &surface, const QString (&names)[4],
                    const QPointF (&shadowAt)[4])
{
    for (int group = 0; group < 4; ++group) {
        // Measures the last name in the switched weight without changing the surface.
        const bool bold = group == 3 ? !surface.bold() : surface.bold();
        const double width = surface.textWidth(names[group], bold);
        const QPointF at = shadowAt[group];
        // One box covers both passes: the top is raised by 1 for the yellow copy.
        taken << TextBox{at.x(), at.y() + 1, at.x() + width, at.y() - surface.textHeight()};
    }
}

double hairlineX(const DrawingSurface &surface)
{
    // Units per pixel times three: 130 units over 650 pixels give 0.6. The max avoids dividing by
    // zero on a surface without width.
    return 3 * std::abs(surface.scaleWidth()) / std::max(1, surface.width());
}

double hairlineY(const DrawingSurface &surface)
{
    return 3 * std::abs(surface.scaleHeight()) / std::max(1, surface.height());
}

void printNumber(DrawingSurface &surface, NumberPlacement &numbers, const TextBox &box,
                 const QString &text, qsizetype bar)
{
    const double width = box.right - box.left;
    const double barEnd = box.left;
    const TextBox inside{barEnd - width, box.top, barEnd, box.bottom};
    // The edge is tested first because takeIfClear reserves the box when it succeeds. With the
    // edge at 125, a box from 118 to 130 moves to 106 to 118.
    if (box.right > surface.scaleLeft() + surface.scaleWidth() &&
        numbers.takeIfClear(inside, bar)) {
        const Colour drawingColour = surface.foreColour();
        surface.setForeColour(palette16(15));
        printAt(surface, inside.left, inside.top, text);
        surface.setForeColour(drawingColour);
        return;
    }
    const QPointF at = numbers.place(box);
    printAt(surface, at.x(), at.y(), text);
}

QList<TextBox> takenBeforeGraph(const DrawingSurface &surface)
{
    QList<TextBox> taken = printedBoxes(surface);
    taken << TextBox{1, 161, 7, 142}; // the legend's boxes
    return taken;
}
