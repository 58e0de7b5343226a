#pragma once

#include "platform/charts/trendchart.h"

#include <QWidget>

#include <memory>
#include <optional>

struct AppContext;
class HistoryModel;
class QComboBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
struct KeptRun;

// "Run History": the kept runs of this machine and others, a trend line per test above
// the list; the selected runs load as the current or reference computer, are deleted or
// exported.
class RunHistory : public QWidget
{
    Q_OBJECT

public:
    RunHistory(AppContext &context, QWidget *owner);

    // Reads the history again and redraws.
    void reload();
    HistoryModel &model() { return *m_model; }
    QSortFilterProxyModel &listed() { return *m_listed; }
    QTableView &list() { return *m_list; }
    // The trend chart; none where its module could not be loaded.
    TrendChart *chart() { return m_chart.get(); }
    // The machine filter's entry of that key ("" for every machine).
    bool filterMachine(const QString &key);
    // The tooltip of a point of a test's trend line, 0 CPU, 1 DISK, 2 VIDEO.
    QString pointTip(int test, int point) const;

    void loadSelected(int set);
    void deleteSelected();
    void exportListed();

private:
    void drawChart();
    void showTip(int test, double time, bool entered);
    QList<qint64> selectedIds() const;
    void updateButtons();

    AppContext &m_context;
    HistoryModel *m_model;
    QSortFilterProxyModel *m_listed;
    std::unique_ptr<TrendChart> m_chart;
    // The chart's widget, or a line saying it is not available.
    QWidget *m_chartView;
    QComboBox *m_machine;
    QTableView *m_list;
    QPushButton *m_loadCurrent;
    QPushButton *m_loadReference;
    QPushButton *m_delete;
    QPushButton *m_export;
    // The source rows behind each test's line points, in the points' order.
    QList<int> m_pointRows[3];
    QList<double> m_pointTimes[3];
};
