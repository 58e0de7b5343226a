#include "numberplacement.h"

#include "platform/ui/drawingsurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Candidate values in the order of their distance from one's own, ties in the order
// they came in.
std::vector<std::pair<double, double>> byDistance(const QList<double> &values, double own,
                                                  double pixelsPerUnit)
{
    std::vector<std::pair<double, double>> sorted; // distance in pixels, value
    sorted.reserve(size_t(values.size()));
    for (double value : values)
        sorted.emplace_back(std::abs(value - own) * pixelsPerUnit, value);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return sorted;
}
} // namespace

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

NumberPlacement::NumberPlacement(const DrawingSurface &surface, QList<TextBox> taken)
    : m_taken(std::move(taken)), m_window{surface.scaleLeft(),
                                          std::max(surface.scaleTop(),
                                                   surface.scaleTop() + surface.scaleHeight()),
                                          surface.scaleLeft() + surface.scaleWidth(),
                                          std::min(surface.scaleTop(),
                                                   surface.scaleTop() + surface.scaleHeight())},
      m_pixelsPerX(std::max(1, surface.width()) / std::abs(surface.scaleWidth())),
      m_pixelsPerY(std::max(1, surface.height()) / std::abs(surface.scaleHeight()))
{
}

bool NumberPlacement::isClear(const TextBox &box, qsizetype passOver) const
{
    if (box.left < m_window.left || box.right > m_window.right || box.top > m_window.top ||
        box.bottom < m_window.bottom)
        return false;
    for (qsizetype i = 0; i < m_taken.size(); ++i) {
        if (i != passOver && m_taken[i].overlaps(box))
            return false;
    }
    return true;
}

bool NumberPlacement::takeIfClear(const TextBox &box, qsizetype passOver)
{
    if (!isClear(box, passOver))
        return false;
    m_taken.append(box);
    return true;
}

QPointF NumberPlacement::place(const TextBox &box)
{
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    // The nearest clear place touches a taken box or the window edge on one side or the
    // other; a hair's gap keeps touching boxes apart when sums round either way.
    const double gapX = width * 1e-6;
    const double gapY = height * 1e-6;
    QList<double> lefts;
    QList<double> tops;
    lefts.reserve(3 + 2 * m_taken.size());
    tops.reserve(3 + 2 * m_taken.size());
    lefts << box.left << m_window.left << m_window.right - width;
    tops << box.top << m_window.top << m_window.bottom + height;
    for (const TextBox &taken : m_taken) {
        lefts << taken.left - width - gapX << taken.right + gapX;
        tops << taken.top + height + gapY << taken.bottom - gapY;
    }
    const auto nearLefts = byDistance(lefts, box.left, m_pixelsPerX);
    const auto nearTops = byDistance(tops, box.top, m_pixelsPerY);

    // For each left, nearest first, the nearest clear top. A top is blocked by a taken box
    // of the column when the box's bottom is below it and its top above the number's
    // bottom: with the boxes sorted by bottom, that is the highest top among those whose
    // bottom is below, found by a binary search. Lefts stop once they alone are farther
    // than the best place found, so the cost stays near n² log n whatever is clear.
    double best = std::numeric_limits<double>::infinity();
    TextBox chosen{};
    std::vector<std::pair<double, double>> column; // bottom, top of the column's boxes
    std::vector<double> highestTop;
    for (const auto &[dx, left] : nearLefts) {
        if (dx >= best)
            break;
        const double right = left + width;
        if (left < m_window.left || right > m_window.right)
            continue;
        column.clear();
        for (const TextBox &taken : m_taken) {
            if (left < taken.right && taken.left < right)
                column.emplace_back(taken.bottom, taken.top);
        }
        std::sort(column.begin(), column.end());
        highestTop.resize(column.size());
        for (size_t k = 0; k < column.size(); ++k)
            highestTop[k] =
                k == 0 ? column[k].second : std::max(highestTop[k - 1], column[k].second);
        for (const auto &[dy, top] : nearTops) {
            const double distance = std::hypot(dx, dy);
            if (distance >= best)
                break;
            const double bottom = top - height;
            if (top > m_window.top || bottom < m_window.bottom)
                continue;
            const auto below =
                std::lower_bound(column.begin(), column.end(),
                                 std::pair(top, -std::numeric_limits<double>::infinity()));
            const size_t count = size_t(below - column.begin());
            if (count > 0 && highestTop[count - 1] > bottom)
                continue;
            best = distance;
            chosen = {left, top, right, bottom};
            break;
        }
    }
    if (best < std::numeric_limits<double>::infinity()) {
        m_taken.append(chosen);
        return {chosen.left, chosen.top};
    }
    // Nowhere clear inside the window: the number keeps its own place.
    m_taken.append(box);
    return {box.left, box.top};
}
