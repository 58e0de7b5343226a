#include "numberplacement.h"

#include "platform/drawingsurface.h"

#include <algorithm>
#include <cmath>

TextBox textBox(const DrawingSurface &surface, double x, double y, const QString &text)
{
    return {x, y, x + surface.textWidth(text, surface.bold()), y - surface.textHeight()};
}

QList<TextBox> printedBoxes(const DrawingSurface &surface)
{
    QList<TextBox> boxes;
    for (const DrawingSurface::PrintedText &text : surface.printedTexts()) {
        boxes.append({text.x, text.y, text.x + surface.textWidth(text.text, text.bold),
                      text.y - surface.textHeight()});
    }
    return boxes;
}

NumberPlacement::NumberPlacement(const DrawingSurface &surface, QList<TextBox> taken, bool downToo)
    : m_taken(std::move(taken)), m_downToo(downToo),
      m_windowTop(std::max(surface.scaleTop(), surface.scaleTop() + surface.scaleHeight())),
      m_windowBottom(std::min(surface.scaleTop(), surface.scaleTop() + surface.scaleHeight()))
{
}

bool NumberPlacement::isClear(const TextBox &box) const
{
    if (box.top > m_windowTop || box.bottom < m_windowBottom)
        return false;
    return std::none_of(m_taken.begin(), m_taken.end(),
                        [&box](const TextBox &taken) { return taken.overlaps(box); });
}

double NumberPlacement::clearTop(TextBox box)
{
    // Up only where allowed; when nothing above is clear inside the window, down as well,
    // since an overlapping number cannot be read at all.
    double top = box.top;
    if (nearestClearTop(box, m_downToo, top) || (!m_downToo && nearestClearTop(box, true, top))) {
        m_taken.append({box.left, top, box.right, top - (box.top - box.bottom)});
        return top;
    }
    // Nowhere clear inside the window: the number keeps its own place.
    m_taken.append(box);
    return box.top;
}

bool NumberPlacement::nearestClearTop(const TextBox &box, bool downToo, double &found) const
{
    // The nearest clear place has its bottom on a taken box's top, or (moving down) its
    // top on a taken box's bottom.
    // Sums of text heights round either way: a hair's gap keeps touching boxes apart.
    const double height = box.top - box.bottom;
    const double gap = height * 1e-6;
    QList<double> tops{box.top};
    for (const TextBox &taken : m_taken) {
        if (taken.top + height > box.top)
            tops.append(taken.top + height + gap);
        if (downToo && taken.bottom < box.top)
            tops.append(taken.bottom - gap);
    }
    const double own = box.top;
    std::stable_sort(tops.begin(), tops.end(),
                     [own](double a, double b) { return std::abs(a - own) < std::abs(b - own); });
    for (double top : tops) {
        if (isClear({box.left, top, box.right, top - height})) {
            found = top;
            return true;
        }
    }
    return false;
}
