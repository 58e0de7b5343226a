#pragma once

#include "platform/charts/trendchart.h"

#include <QPointer>

class QChart;
class QChartView;

// The trend chart on Qt Charts: a line per test over a time axis and a logarithmic score
// axis, the runs with warnings as hollow points over their line.
class QtTrendChart final : public TrendChart
{
public:
    explicit QtTrendChart(QWidget *parent);
    // The widget goes with the chart whose points it shows.
    ~QtTrendChart() override;

    QWidget *widget() override;
    void setPoints(const Points &points) override;
    QList<TrendPoint> points(int test) const override { return m_points.at(test); }
    void onHovered(Hovered hovered) override { m_hovered = std::move(hovered); }

    QChart &chart() { return *m_chart; }

private:
    QChart *m_chart;
    QPointer<QChartView> m_view;
    Points m_points;
    Hovered m_hovered;
};
