#pragma once

#include <QList>
#include <QPointF>
#include <QString>

class DrawingSurface;

// A printed text's or a drawn shape's extent in graph units (y grows upwards; a text
// hangs below its top). A line is a box without width or height.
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

// Where the bars' numbers go: at their own place when that is clear of everything taken
// and inside the window, else at the nearest clear place in any direction, the distance
// counted in pixels.
class NumberPlacement
{
public:
    NumberPlacement(const DrawingSurface &surface, QList<TextBox> taken);

    void take(const TextBox &box) { m_taken.append(box); }
    // The top left of a number whose own place is box; the place is then taken.
    QPointF place(const TextBox &box);
    // Takes box when it is clear, not counting the box taken at index passOver (the bar a
    // number is printed inside).
    bool takeIfClear(const TextBox &box, qsizetype passOver);

private:
    bool isClear(const TextBox &box, qsizetype passOver) const;

    QList<TextBox> m_taken;
    TextBox m_window;
    double m_pixelsPerX;
    double m_pixelsPerY;
};
