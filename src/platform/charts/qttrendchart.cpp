/*
 * Draws the runs' scores as one line series per test, with a second series of hollow points for
 * runs with warnings. The chart and view are made once, while setPoints throws away the series and
 * axes and builds them anew from the given points. It gathers the extremes of all tests on the way
 * and sets the ranges of the shared axes from them at the end. Hover signals from both kinds of
 * series go to the one callback in m_hovered.
 */
#include "qttrendchart.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>

#include <algorithm>

namespace {
// Names and colours share the index of the test in Points, so their order must match it.
const char *const TestNames[] = {"CPU", "DISK", "VIDEO"};
const QColor TestColours[] = {QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 0, 0)};
} // namespace

// The view takes ownership of the chart, so m_chart is valid only as long as the view is.
QtTrendChart::QtTrendChart(QWidget *parent)
    : m_chart(new QChart()), m_view(new QChartView(m_chart, parent))
{
    m_chart->setObjectName(QStringLiteral("RunHistory_TrendChart"));
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setTitle(QStringLiteral("Scores over time; hollow points: runs with warnings"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(240);
}

// The parent may have deleted the view already; the QPointer is then null and the delete does
// nothing.
QtTrendChart::~QtTrendChart()
{
    delete m_view.data();
}

QWidget *QtTrendChart::widget()
{
    return m_view;
}

void QtTrendChart::setPoints(const Points &points)
{
    m_points = points;
    // Deletes the series too, and their hover connections with them.
    m_chart->removeAllSeries();
    // Removing an axis hands it back; it is not deleted with the chart then.
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }

    auto *time = new QDateTimeAxis;
    time->setObjectName(QStringLiteral("RunHistory_TimeAxis"));
    time->setFormat(QStringLiteral("yyyy-MM-dd"));
    time->setTitleText(QStringLiteral("Time"));
    auto *score = new QLogValueAxis;
    score->setObjectName(QStringLiteral("RunHistory_ScoreAxis"));
    score->setBase(10);
    // Lines at 2 to 9 of each decade: most histories lie within one.
    score->setMinorTickCount(8);
    score->setLabelFormat(QStringLiteral("%.0f"));
    score->setTitleText(QStringLiteral("Score"));
    m_chart->addAxis(time, Qt::AlignBottom);
    m_chart->addAxis(score, Qt::AlignLeft);

    double first = 0, last = 0, lowest = 0, highest = 0;
    bool any = false;
    for (int test = 0; test < 3; ++test) {
        QList<QPointF> line;
        QList<QPointF> warned;
        for (const TrendPoint &p : points[test]) {
            const QPointF point(double(p.time), p.score);
            line << point;
            if (p.hollow)
                warned << point;
            // The first point of all seeds the four extremes; starting from 0 would pull the time
            // range back to 1970.
            first = any ? std::min(first, point.x()) : point.x();
            last = any ? std::max(last, point.x()) : point.x();
            lowest = any ? std::min(lowest, point.y()) : point.y();
            highest = any ? std::max(highest, point.y()) : point.y();
            any = true;
        }
        // Reads m_hovered when the signal comes, so a callback set after the points still works.
        const auto hover = [this, test](const QPointF &point, bool state) {
            if (m_hovered)
                m_hovered(test, point.x(), state);
        };

        auto *series = new QLineSeries;
        series->setObjectName(
            QStringLiteral("RunHistory_Trend_%1").arg(QLatin1String(TestNames[test])));
        series->setName(QLatin1String(TestNames[test]));
        series->setColor(TestColours[test]);
        // Points a few pixels apart at most; beyond that they only hide the line.
        series->setPointsVisible(line.size() <= 500);
        series->replace(line);
        m_chart->addSeries(series);
        // A series can be attached only to axes of the same chart, so both are added before this.
        series->attachAxis(time);
        series->attachAxis(score);
        QObject::connect(series, &QXYSeries::hovered, m_view, hover);

        // Runs with warnings: hollow points over the line's filled ones.
        auto *hollow = new QScatterSeries;
        hollow->setObjectName(
            QStringLiteral("RunHistory_Warned_%1").arg(QLatin1String(TestNames[test])));
        hollow->setName(QLatin1String(TestNames[test]) + QStringLiteral(" with warnings"));
        hollow->setMarkerSize(9);
        hollow->setColor(Qt::white);
        hollow->setBorderColor(TestColours[test]);
        hollow->replace(warned);
        m_chart->addSeries(hollow);
        hollow->attachAxis(time);
        hollow->attachAxis(score);
        QObject::connect(hollow, &QXYSeries::hovered, m_view, hover);
        // The legend keeps one entry per test, as the title explains the hollow points. The marker
        // exists only once the series is in the chart.
        m_chart->legend()->markers(hollow).first()->setVisible(false);
    }
    // Without points the new axes keep their default ranges.
    if (any) {
        // A margin of a twentieth of the span, at least a minute; the labels as fine as
        // the span needs.
        const qint64 span = qint64(last - first);
        // In milliseconds: a span of one day gives 72 minutes on each side. A single run has span
        // 0 and gets the minute, so the range is never empty.
        const qint64 margin = std::max<qint64>(span / 20, 60 * 1000);
        const qint64 day = 24 * 3600 * 1000;
        time->setFormat(span < day        ? QStringLiteral("HH:mm")
                        : span < 30 * day ? QStringLiteral("MM-dd HH:mm")
                                          : QStringLiteral("yyyy-MM-dd"));
        time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first) - margin),
                       QDateTime::fromMSecsSinceEpoch(qint64(last) + margin));
        // Scores from 300 to 900 give an axis from 150 to 1800. The lower end stays at 1 or more,
        // because a logarithmic axis cannot show zero.
        score->setRange(std::max(1.0, lowest / 2), highest * 2);
    }
}
