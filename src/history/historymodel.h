#pragma once

#include "platform/history/keptrun.h"

#include <QAbstractTableModel>
#include <QList>

// The kept runs as a table: one row per run, the columns of the history window's list.
// Qt::UserRole gives what a column sorts by, MachineRole what the machine filter matches.
class HistoryModel : public QAbstractTableModel
{
public:
    enum Column { Time, Computer, Drive, Display, Cpu, Disk, Video, Total, Warnings, ColumnCount };
    static constexpr int MachineRole = Qt::UserRole + 1;
    static constexpr int IdRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    void setRuns(QList<KeptRun> runs);
    const QList<KeptRun> &runs() const { return m_runs; }
    const KeptRun &runAt(int row) const { return m_runs.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<KeptRun> m_runs;
};

// The machine a kept run is of, as the filter lists it: its host and processor, or the
// computer a benchmark file named.
QString machineLabel(const KeptRun &run);
// Where the filter finds it: the machine id, or the computer's name for a kept file.
QString machineKey(const KeptRun &run);
// A kept run's scores and warnings, one per line: a chart point's and a row's tooltip.
QString runTip(const KeptRun &run);
