#include "numberplacement.h"

#include "platform/ui/drawingsurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <set>

namespace {
// Values in the order of their distance from one's own, ties in the order they came in,
// sorted only as far as asked: the search mostly stops at the first few.
class NearestFirst
{
public:
    NearestFirst(const QList<double> &values, double own) : m_values(values)
    {
        m_heap.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            m_heap.emplace_back(std::abs(values[i] - own), i);
        std::make_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    }
    qsizetype size() const { return m_values.size(); }
    double operator[](qsizetype rank)
    {
        while (qsizetype(m_sorted.size()) <= rank) {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
            m_sorted.push_back(m_values[m_heap.back().second]);
            m_heap.pop_back();
        }
        return m_sorted[rank];
    }

private:
    const QList<double> &m_values;
    std::vector<std::pair<double, qsizetype>> m_heap;
    std::vector<double> m_sorted;
};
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
    NearestFirst nearLefts(lefts, box.left);
    NearestFirst nearTops(tops, box.top);

    // Pairs of a left and a top in the order of their distance from the own place: the
    // distance grows with each of the two, so the next nearest pair is always one step on
    // from a pair already taken.
    const auto distance = [&](qsizetype i, qsizetype j) {
        return std::hypot((nearLefts[i] - box.left) * m_pixelsPerX,
                          (nearTops[j] - box.top) * m_pixelsPerY);
    };
    using Pair = std::pair<qsizetype, qsizetype>;
    const auto farther = [&](const Pair &a, const Pair &b) {
        return distance(a.first, a.second) > distance(b.first, b.second);
    };
    std::priority_queue<Pair, std::vector<Pair>, decltype(farther)> next(farther);
    std::set<Pair> seen{{0, 0}};
    next.push({0, 0});
    while (!next.empty()) {
        const auto [i, j] = next.top();
        next.pop();
        const TextBox candidate{nearLefts[i], nearTops[j], nearLefts[i] + width,
                                nearTops[j] - height};
        if (isClear(candidate, -1)) {
            m_taken.append(candidate);
            return {candidate.left, candidate.top};
        }
        for (const Pair &step : {Pair{i + 1, j}, Pair{i, j + 1}}) {
            if (step.first < nearLefts.size() && step.second < nearTops.size() &&
                seen.insert(step).second)
                next.push(step);
        }
    }
    // Nowhere clear inside the window: the number keeps its own place.
    m_taken.append(box);
    return {box.left, box.top};
}
