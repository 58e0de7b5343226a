#pragma once

#include <QList>
#include <QString>

class DrawingSurface;

// A printed text's extent in graph units (y grows upwards; the text hangs below its top).
struct TextBox
{
    double left;
    double top;
    double right;
    double bottom;

    bool overlaps(const TextBox &other) const
    {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

// The box of text printed at (x, y) on surface in the present text weight.
TextBox textBox(const DrawingSurface &surface, double x, double y, const QString &text);
// The boxes of everything printed on surface since it was last erased.
QList<TextBox> printedBoxes(const DrawingSurface &surface);

// Where the bars' numbers go: at their own place when that is clear of the texts
// already there, else the least distance up (or, where allowed, down) from it.
class NumberPlacement
{
public:
    NumberPlacement(const DrawingSurface &surface, QList<TextBox> taken, bool downToo);

    // The top of a number with box at its own place; the place is then taken.
    double clearTop(TextBox box);

private:
    bool isClear(const TextBox &box) const;
    bool nearestClearTop(const TextBox &box, bool downToo, double &found) const;

    QList<TextBox> m_taken;
    bool m_downToo;
    double m_windowTop;
    double m_windowBottom;
};
