/*
 * Turns a list of kept runs into table cells, headings and tooltips. setRuns replaces the whole
 * list at once; data then answers each request from the run at that row, with separate roles for
 * the text shown, the value to sort by, the machine to match and the run's id. Scores go through
 * scoreOf for both showing and sorting, and the free functions at the end supply labels, keys and
 * tooltips from a run alone.
 */
#include "historymodel.h"

#include <QLocale>

namespace {
// In the order of the columns Cpu, Disk and Video, because scoreOf indexes it by the distance from
// Cpu: Disk is 5 and Cpu is 4, so entry 1 is "disk".
const char *const TestOfColumn[] = {"cpu", "disk", "video"};

QVariant scoreOf(const KeptRun &run, int column, bool forSorting)
{
    // Total must be dealt with first, as its index of 3 would lie past the table of names. A
    // missing score is blank on show but -1 for sorting, which places it below a score of 0.
    if (column == HistoryModel::Total)
        return run.total ? QVariant(*run.total) : (forSorting ? QVariant(-1) : QVariant());
    const KeptTest *test = run.test(QLatin1String(TestOfColumn[column - HistoryModel::Cpu]));
    if (!test)
        return forSorting ? QVariant(-1) : QVariant();
    return QVariant(test->median);
}
} // namespace

void HistoryModel::setRuns(QList<KeptRun> runs)
{
    beginResetModel();
    m_runs = std::move(runs);
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_runs.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_runs.size())
        return QVariant();
    const KeptRun &run = m_runs.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Time:
            return run.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case Computer:
            return run.source == QLatin1String("import")
                       ? run.computerName
                       : run.host + QStringLiteral(" (") + run.computerName + QLatin1Char(')');
        case Drive:
            return run.driveFileSystem.isEmpty()
                       ? run.driveLetter
                       : run.driveLetter + QLatin1Char(' ') + run.driveFileSystem;
        case Display:
            return run.displayPlatform;
        case Warnings:
            return run.warningCount();
        default:
            return scoreOf(run, column, false);
        }
    // Times sort as milliseconds and scores as numbers, while the text columns reuse what they
    // show.
    case Qt::UserRole:
        switch (column) {
        case Time:
            return run.time.toMSecsSinceEpoch();
        case Warnings:
            return run.warningCount();
        case Computer:
        case Drive:
        case Display:
            return data(index, Qt::DisplayRole);
        default:
            return scoreOf(run, column, true);
        }
    case Qt::TextAlignmentRole:
        // Columns from Cpu onwards, Warnings included, hold numbers.
        return column >= Cpu ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return runTip(run);
    case MachineRole:
        return machineKey(run);
    case IdRole:
        return run.id;
    default:
        return QVariant();
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const Names[] = {"Time", "Computer", "Drive", "Display", "CPU",
                                        "DISK", "VIDEO",    "TOTAL", "Warnings"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(Names[section]);
}

QString machineLabel(const KeptRun &run)
{
    if (run.source == QLatin1String("import"))
        return run.computerName + QStringLiteral(" (benchmark file)");
    return run.host + QStringLiteral(", ") + run.cpuModel;
}

QString machineKey(const KeptRun &run)
{
    // The prefix marks the key as the name from an imported file; imports with the same computer
    // name share one key.
    return run.source == QLatin1String("import") ? QStringLiteral("file:") + run.computerName
                                                 : run.machineId;
}

QString runTip(const KeptRun &run)
{
    const QLocale english(QLocale::English);
    QStringList lines{run.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                      QStringLiteral(", ") + machineLabel(run)};
    for (const KeptTest &test : run.tests)
        lines << test.test.toUpper() + QStringLiteral(": ") + english.toString(test.median);
    if (run.total)
        lines << QStringLiteral("TOTAL: ") + english.toString(*run.total);
    // A second pass, so that all warnings follow the scores and the total.
    for (const KeptTest &test : run.tests) {
        for (const QString &warning : test.warnings)
            lines << test.test.toUpper() + QStringLiteral(": ") + warning;
    }
    return lines.join(QLatin1Char('\n'));
}
