#pragma once

#include "compare/comparisonsources.h"
#include "compare/comparisontable.h"

#include <QAbstractTableModel>
#include <QWidget>

class FileDialog;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;
struct AppState;
struct Platform;

// The table of the window: the cells of the comparison, the first row its heading.
class ComparisonModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setCells(const QList<QStringList> &cells);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_cells;
};

// The grouped relative graph of the window, drawn by the export's own drawing code.
class ComparisonView : public QWidget
{
    Q_OBJECT

public:
    explicit ComparisonView(QWidget *parent = nullptr);
    void setComparison(const QList<ComparisonSet> *sets, const QList<ComparisonColumn> &columns);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QList<ComparisonSet> *m_sets = nullptr;
    QList<ComparisonColumn> m_columns;
};

// "Compare Computers": up to eight sets, the first the base, each shown or hidden, the
// others ordered by a test's multiple, as one graph above the table.
class CompareComputers : public QWidget
{
    Q_OBJECT

public:
    CompareComputers(Platform &platform, AppState &state, FileDialog &fileDialog, QWidget *owner,
                     HistorySetLoader history = noHistorySets);

    const QList<ComparisonSet> &sets() const { return m_sets; }
    // The columns as shown: of the sets ticked, in the order chosen.
    QList<ComparisonColumn> shownColumns() const;
    // False when the window holds eight sets already.
    bool addSet(const ComparisonSet &set);
    void removeSet(int set);
    void setShown(int set, bool shown);
    // -1 the order of adding, else the group (0 CPU ... 3 TOTAL), largest multiple first.
    void setSortGroup(int group);

    // "&Add...": a file through the program's file dialog.
    void addFromDialog();
    // A set as the command line names it, "history:ID" a kept run of the history; false
    // (with the loader's box shown) when it does not load or eight are there.
    bool addNamed(const QString &argument);

private:
    void changed();
    void redraw();
    void itemChanged(QListWidgetItem *item);

    Platform &m_platform;
    AppState &m_state;
    FileDialog &m_fileDialog;
    ComparisonSources m_sources;
    QList<ComparisonSet> m_sets;
    QList<bool> m_shown;
    QList<ComparisonColumn> m_columns; // of every set, worked out once per change of sets
    int m_sortGroup = -1;

    ComparisonView *m_view;
    QListWidget *m_list;
    QComboBox *m_sort;
    QTableView *m_table;
    ComparisonModel *m_model;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_export;
    QPushButton *m_close;
    bool m_filling = false;

signals:
    // "E&xport..." was pressed.
    void exportRequested();
};
