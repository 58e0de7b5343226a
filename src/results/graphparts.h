#pragma once

#include "numberplacement.h"
#include "platform/ui/colour.h"

#include <QPointF>
#include <QString>

class DrawingSurface;

// What the three graphs draw alike.
constexpr Colour SetColour[2] = {rgbColour(0, 0, 255), rgbColour(255, 0, 0)};

void switchTextWeight(DrawingSurface &surface);
void printAt(DrawingSurface &surface, double x, double y, const QString &text);
// The names are drawn twice, black and then yellow one unit higher, for a shadow
// effect; the last in the other text weight.
void drawGroupNames(DrawingSurface &surface, const QString (&names)[4],
                    const QPointF (&shadowAt)[4]);
// The group names' boxes, both passes, for the numbers to keep clear of.
void takeGroupNames(QList<TextBox> &taken, const DrawingSurface &surface, const QString (&names)[4],
                    const QPointF (&shadowAt)[4]);
// Least thickness of a drawn bar, in graph units across x or y: three pixels.
double hairlineX(const DrawingSurface &surface);
double hairlineY(const DrawingSurface &surface);
// Prints a bar's number at its own place box, which starts at the bar's end: when that
// passes the right edge, inside the bar (the box taken at index bar) in white to stand out
// on blue and red alike, where that is clear; else placed clear of all.
void printNumber(DrawingSurface &surface, NumberPlacement &numbers, const TextBox &box,
                 const QString &text, qsizetype bar);
// Where numbers must not go before the graph is drawn: the legend, and what is printed.
QList<TextBox> takenBeforeGraph(const DrawingSurface &surface);
