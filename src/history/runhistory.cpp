/*
 * Shows the kept runs in a window of their own, as a trend chart above a sortable list with a
 * machine filter and buttons to load, delete or export. Runs go from the history store into one
 * model through reload, and a proxy on top of it sorts and filters. The chart is drawn from the
 * proxy's rows, so it follows the filter, while its tooltips reach the model through source rows
 * remembered at the last drawing. Those rows are valid only until the model is refilled, so
 * drawChart must follow every refill. The constructor does not read the store; reload does.
 */
#include "runhistory.h"

#include "core/appcontext.h"
#include "history/historymodel.h"
#include "history/keptload.h"
#include "history/keptrunoutput.h"
#include "platform/charts/chartlibrary.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/history/historystore.h"
#include "platform/ui/dialogservice.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {
// The position is the test number used for the points, the remembered rows and the tooltips, so
// the order must stay. The history's own names are lower case, which drawChart allows for.
const char *const TestNames[] = {"CPU", "DISK", "VIDEO"};

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    // Screen readers get the text without the shortcut mark and the dots: "&Delete..." becomes
    // "Delete".
    made->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return made;
}
} // namespace

// Members are initialised in the order the class declares them, and m_chartView reads m_chart, so
// the chart must stay declared before its view.
RunHistory::RunHistory(AppContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window), m_context(context), m_model(new HistoryModel(this)),
      m_listed(new QSortFilterProxyModel(this)), m_chart(loadedTrendChart(this)),
      m_chartView(m_chart ? m_chart->widget() : nullptr), m_machine(new QComboBox(this)),
      m_list(new QTableView(this)),
      m_loadCurrent(button(QStringLiteral("Load as &Current"), "RunHistory_LoadCurrent", this)),
      m_loadReference(
          button(QStringLiteral("Load as &Reference"), "RunHistory_LoadReference", this)),
      m_delete(button(QStringLiteral("&Delete..."), "RunHistory_Delete", this)),
      m_export(button(QStringLiteral("E&xport CSV..."), "RunHistory_Export", this))
{
    setObjectName(QStringLiteral("RunHistory"));
    setWindowTitle(QStringLiteral("Run History"));
    setAccessibleName(QStringLiteral("Run History"));
    resize(760, 540);

    m_listed->setSourceModel(m_model);
    // Sorting compares the model's UserRole data, not the displayed text. The filter likewise
    // looks at the machine key under MachineRole in column 0, whatever that column displays.
    m_listed->setSortRole(Qt::UserRole);
    m_listed->setFilterRole(HistoryModel::MachineRole);
    m_listed->setFilterKeyColumn(0);

    if (m_chart) {
        m_chart->onHovered(
            [this](int test, double time, bool entered) { showTip(test, time, entered); });
    } else {
        // The label stands in for the chart everywhere below, so m_chartView is never null after
        // this. It accepts Tab focus so that the notice can be reached by keyboard like the
        // chart's place in the tab order.
        auto *missing = new QLabel(QStringLiteral("The trend chart is not available."), this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setFocusPolicy(Qt::TabFocus);
        m_chartView = missing;
    }
    m_chartView->setObjectName(QStringLiteral("RunHistory_Chart"));
    m_chartView->setAccessibleName(QStringLiteral("Trend of the scores"));

    auto *machineLabelWidget = new QLabel(QStringLiteral("&Machine:"), this);
    machineLabelWidget->setObjectName(QStringLiteral("RunHistory_MachineLabel"));
    machineLabelWidget->setBuddy(m_machine);
    m_machine->setObjectName(QStringLiteral("RunHistory_Machine"));
    m_machine->setAccessibleName(QStringLiteral("Machine"));

    m_list->setObjectName(QStringLiteral("RunHistory_List"));
    m_list->setAccessibleName(QStringLiteral("Kept runs"));
    m_list->setModel(m_listed);
    m_list->setSortingEnabled(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the list for the next control instead of walking through its cells.
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    // One line a run, and no measuring of 10,000 rows for their heights.
    m_list->setWordWrap(false);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_list->horizontalHeader()->resizeSection(
        HistoryModel::Time, fontMetrics().horizontalAdvance("2027-01-04 15:32:59") + 16);
    m_list->horizontalHeader()->resizeSection(HistoryModel::Computer, 150);
    for (int column = HistoryModel::Drive; column < HistoryModel::Warnings; ++column)
        m_list->horizontalHeader()->resizeSection(column, 70);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Newest first to begin with; the user may sort by another column later, which drawChart must
    // cope with.
    m_list->sortByColumn(HistoryModel::Time, Qt::DescendingOrder);

    auto *close = button(QStringLiteral("C&lose"), "RunHistory_Close", this);
    // Closing by button or Escape only hides the window, so its filter, sorting and selection are
    // still there when it is shown again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(machineLabelWidget);
    filterRow->addWidget(m_machine, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_loadCurrent, m_loadReference, m_delete, m_export})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView, 3);
    layout->addLayout(filterRow);
    layout->addWidget(m_list, 2);
    layout->addLayout(buttons);
    setTabOrder(m_chartView, m_machine);
    setTabOrder(m_machine, m_list);
    setTabOrder(m_list, m_loadCurrent);

    connect(m_machine, &QComboBox::currentIndexChanged, this, [this] {
        const QString key = m_machine->currentData().toString();
        // The key is escaped and anchored at both ends, so a key "box.1" matches neither "box.10"
        // nor "boxa1". The empty key of the first entry gives an empty expression, which lets
        // every row through.
        m_listed->setFilterRegularExpression(
            key.isEmpty() ? QRegularExpression()
                          : QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(key) +
                                               QLatin1Char('$')));
        drawChart();
    });
    // The view gets its selection model from setModel, so this connection has to come after that
    // call.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RunHistory::updateButtons);
    connect(m_loadCurrent, &QPushButton::clicked, this, [this] { loadSelected(CURRENT); });
    connect(m_loadReference, &QPushButton::clicked, this, [this] { loadSelected(REFERENCE); });
    connect(m_delete, &QPushButton::clicked, this, &RunHistory::deleteSelected);
    connect(m_export, &QPushButton::clicked, this, &RunHistory::exportListed);
    connect(m_list, &QTableView::activated, this, [this] { loadSelected(CURRENT); });
    updateButtons();
}

// A failed read is reported but does not stop the refill: the list, the filter and the chart are
// rebuilt from whatever runs came back, so they stay in step with each other.
void RunHistory::reload()
{
    HistoryStore *history = m_context.platform.history;
    QString error;
    QList<KeptRun> runs = history ? history->runs(false, error) : QList<KeptRun>();
    const QString notice = history ? history->takeNotice() : QString();
    if (!notice.isEmpty())
        m_context.platform.dialogs.message(notice, MsgIcon::Information,
                                           QStringLiteral("Run History"), this);
    if (!error.isEmpty())
        m_context.platform.dialogs.message(error, MsgIcon::Exclamation,
                                           QStringLiteral("Run History"), this);

    // Remembered by key, since the machine's place in the box can change with the new runs.
    const QString chosen = m_machine->currentData().toString();
    QList<std::pair<QString, QString>> machines;
    QSet<QString> seen;
    // Collects each machine once, in the order of the runs, labelled from its first run. This must
    // happen before setRuns, which takes the list over.
    for (const KeptRun &run : runs) {
        const QString key = machineKey(run);
        if (!seen.contains(key)) {
            seen.insert(key);
            machines << std::pair{key, machineLabel(run)};
        }
    }
    m_model->setRuns(std::move(runs));
    {
        // Clearing and filling the box would otherwise fire the filter's handler, redrawing the
        // chart with the box half filled.
        const QSignalBlocker blocker(m_machine);
        m_machine->clear();
        m_machine->addItem(QStringLiteral("Every machine"), QString());
        for (const auto &[key, label] : machines)
            m_machine->addItem(label, key);
        // If the chosen machine has no runs left, the choice falls back to every machine.
        const int at = m_machine->findData(chosen);
        m_machine->setCurrentIndex(at < 0 ? 0 : at);
    }
    const QString key = m_machine->currentData().toString();
    // The blocked signal never reached the handler, so the filter is set here, before the chart is
    // drawn from the filtered rows.
    m_listed->setFilterRegularExpression(
        key.isEmpty() ? QRegularExpression()
                      : QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(key) +
                                           QLatin1Char('$')));
    drawChart();
    updateButtons();
}

// Returns false and leaves the filter alone for an unknown key. Otherwise the box's change signal
// sets the filter and redraws; choosing the entry already shown sends no signal and changes
// nothing.
bool RunHistory::filterMachine(const QString &key)
{
    const int at = m_machine->findData(key);
    if (at < 0)
        return false;
    m_machine->setCurrentIndex(at);
    return true;
}

void RunHistory::drawChart()
{
    // Oldest first, as a line over time runs; only the listed machine's runs.
    TrendChart::Points points;
    for (QList<int> &rows : m_pointRows)
        rows.clear();
    // From the bottom up, because the list starts out newest first. Rows are turned into source
    // rows at once, as proxy rows move with sorting and filtering.
    for (int row = m_listed->rowCount() - 1; row >= 0; --row) {
        const int source = m_listed->mapToSource(m_listed->index(row, 0)).row();
        const KeptRun &run = m_model->runAt(source);
        for (int test = 0; test < 3; ++test) {
            const KeptTest *kept = run.test(QString::fromLatin1(TestNames[test]).toLower());
            // A log axis has no place for a score of no result.
            if (!kept || kept->median <= 2)
                continue;
            points[test] << TrendPoint{run.time.toMSecsSinceEpoch(), double(kept->median),
                                       !kept->warnings.isEmpty()};
            // Appended together with the point, so that entry i of both lists means the same run.
            // Skipped scores are missing from both, and the three tests can therefore have lists
            // of different lengths.
            m_pointRows[test] << source;
        }
    }
    // The points' order must be time order for the nearest-point look-up of the tips.
    for (int test = 0; test < 3; ++test) {
        // Sorts positions instead of points, so the same order can be applied to the points and to
        // their rows. Times 30, 10, 20 give the order 1, 2, 0. This matters when the list is
        // sorted by something other than time; runs of equal time keep the order they were
        // gathered in.
        QList<int> order(points[test].size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return points[test][a].time < points[test][b].time; });
        QList<TrendPoint> sorted;
        QList<int> rows;
        for (int i : order) {
            sorted << points[test][i];
            rows << m_pointRows[test][i];
        }
        points[test] = sorted;
        m_pointRows[test] = rows;
        // Rebuilt with every drawing, as showTip takes a position found here as a position in
        // m_pointRows.
        m_pointTimes[test].clear();
        for (const TrendPoint &point : sorted)
            m_pointTimes[test] << double(point.time);
    }
    if (m_chart)
        m_chart->setPoints(points);
    m_chartView->setAccessibleDescription(
        QStringLiteral("%1 CPU, %2 DISK and %3 VIDEO scores of the listed runs over time; "
                       "each run's scores and warnings are in the list below.")
            .arg(points[0].size())
            .arg(points[1].size())
            .arg(points[2].size()));
}

// The test and point are checked against the last drawing, and anything out of range gives an
// empty text.
QString RunHistory::pointTip(int test, int point) const
{
    if (test < 0 || test > 2 || point < 0 || point >= m_pointRows[test].size())
        return QString();
    return runTip(m_model->runAt(m_pointRows[test].at(point)));
}

// The test must be 0 to 2 when entered is true, as it is used as an index before pointTip checks
// it. Leaving the line, or a test without points, hides the tip.
void RunHistory::showTip(int test, double time, bool entered)
{
    if (!entered || m_pointRows[test].isEmpty()) {
        QToolTip::hideText();
        return;
    }
    const QList<double> &times = m_pointTimes[test];
    // The run nearest in time to where the pointer is.
    const auto after = std::lower_bound(times.begin(), times.end(), time);
    qsizetype at = after - times.begin();
    // Steps back to the earlier run when the pointer is past the last one or strictly closer to
    // the earlier. With times 10, 20, 40 and the pointer at 27, the search finds 40, but 7 is less
    // than 13, so 20 is taken. At 30 the distances are equal and the later run stays. The list is
    // not empty here, so the step back never goes below 0.
    if (at == times.size() || (at > 0 && time - times.at(at - 1) < times.at(at) - time))
        --at;
    QToolTip::showText(QCursor::pos(), pointTip(test, int(at)), m_chartView);
}

// Ids, unlike rows, still name the same runs after the list is sorted, filtered or reloaded.
QList<qint64> RunHistory::selectedIds() const
{
    QList<qint64> ids;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        ids << index.data(HistoryModel::IdRole).toLongLong();
    return ids;
}

void RunHistory::updateButtons()
{
    // Loading takes exactly one run, deleting at least one, and exporting needs only a listed run,
    // since it works without a selection.
    const qsizetype selected = m_list->selectionModel()->selectedRows().size();
    m_loadCurrent->setEnabled(selected == 1);
    m_loadReference->setEnabled(selected == 1);
    m_delete->setEnabled(selected > 0);
    m_export->setEnabled(m_listed->rowCount() > 0);
}

void RunHistory::loadSelected(int set)
{
    const QList<qint64> ids = selectedIds();
    // Checked again here because activating a row in the list calls this directly, without the
    // buttons' enabled state; with several runs selected, nothing is loaded.
    if (ids.size() != 1)
        return;
    loadKeptRun(m_context, ids.first(), set == CURRENT ? CURRENT : REFERENCE);
}

void RunHistory::deleteSelected()
{
    // The ids are taken before the question is asked, so the runs deleted are the ones counted in
    // it.
    const QList<qint64> ids = selectedIds();
    HistoryStore *history = m_context.platform.history;
    if (ids.isEmpty() || !history)
        return;
    DialogService &dialogs = m_context.platform.dialogs;
    const QString what = ids.size() == 1 ? QStringLiteral("the selected run")
                                         : QStringLiteral("the %1 selected runs").arg(ids.size());
    if (dialogs.messageBox(QStringLiteral("Delete %1 from the run history?").arg(what),
                           MsgButtons::OkCancel, MsgIcon::Exclamation,
                           QStringLiteral("Delete Runs"), this) != MsgAnswer::Ok)
        return;
    QString error;
    if (!history->remove(ids, error))
        dialogs.message(error, MsgIcon::Exclamation, QStringLiteral("Delete Runs"), this);
    // Also after a failed removal, so that the list shows what the store really holds.
    reload();
}

void RunHistory::exportListed()
{
    DialogService &dialogs = m_context.platform.dialogs;
    // The listed runs in the list's order, or only the selected ones.
    const QList<qint64> selected = selectedIds();
    QList<KeptRun> runs;
    // Walks the proxy, so the file follows the list's present sorting and filter. With no
    // selection every listed run is written.
    for (int row = 0; row < m_listed->rowCount(); ++row) {
        const KeptRun &run = m_model->runAt(m_listed->mapToSource(m_listed->index(row, 0)).row());
        if (selected.isEmpty() || selected.contains(run.id))
            runs << run;
    }
    const QString name = dialogs
                             .inputBox(QStringLiteral("Export the runs as CSV to the file:"),
                                       QStringLiteral("Export CSV"), QStringLiteral("HISTORY.CSV"))
                             .trimmed()
                             .toUpper();
    // A name that is empty after trimming ends the export without a message.
    if (name.isEmpty())
        return;
    // The name may hold no drive or directory, as the file goes into the benchmark directory. The
    // limit of 12 characters is that of a DOS name: 8, a dot and 3.
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
        name.contains(QLatin1Char('/')) || name.size() > 12) {
        dialogs.message(QStringLiteral("Filename to long: '") + name + QLatin1Char('\''),
                        MsgIcon::Exclamation, QStringLiteral("Export CSV"), this);
        return;
    }
    DosFileSystem &fs = m_context.platform.fs;
    const QString path = dosJoin(withoutTrailingBackslash(m_context.state.benchmarkDir), name);
    const int error = fs.writeFileAtomically(path, keptRunsCsv(runs).toUtf8());
    if (error != DosError::None) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Could not save file!"), MsgIcon::Exclamation,
                        QStringLiteral("Disk Error nr: %1").arg(error), this);
    }
}
