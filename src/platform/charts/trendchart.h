#pragma once

#include <QList>

#include <array>
#include <functional>

class QWidget;

// A run's score of one test on the trend chart: hollow where the run had warnings.
struct TrendPoint
{
    qint64 time = 0; // milliseconds since the epoch
    double score = 0;
    bool hollow = false;
};

// The trend of the kept runs' scores, a line per test (0 CPU, 1 DISK, 2 VIDEO) over time.
// Drawn by Qt Charts in a module of its own, loaded on first use (chartlibrary.h).
class TrendChart
{
public:
    using Points = std::array<QList<TrendPoint>, 3>;
    // The test whose line the pointer is on and the time under it; entered false when it
    // leaves.
    using Hovered = std::function<void(int test, double time, bool entered)>;

    virtual ~TrendChart() = default;
    // The chart's widget, owned by the parent it was made with.
    virtual QWidget *widget() = 0;
    // Each test's points in time order, replacing the ones shown.
    virtual void setPoints(const Points &points) = 0;
    virtual QList<TrendPoint> points(int test) const = 0;
    virtual void onHovered(Hovered hovered) = 0;
};
