/*
 * Shows several computers as a graph, a ticked list and a table, all fed from one list of sets. A
 * change to the sets goes through changed(), which recomputes the multiples and refills the list,
 * then calls redraw(); a change of ticks or sorting needs redraw() alone, which passes the visible
 * columns to the view and the model. m_sets and m_shown run in parallel and have to grow and
 * shrink together. m_filling marks list edits made by the code, so that itemChanged reacts only to
 * the user's ticks.
 */
#include "comparecomputers.h"

#include "compare/comparisongraph.h"
#include "core/appstate.h"
#include "core/windowparts.h"
#include "platform/dos/dospath.h"
#include "platform/platform.h"
#include "platform/ui/dialogservice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Compare Computers");

template <class Widget> Widget *named(Widget *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// Builds a line such as "A  Name (base)  (source)", with the letter that the graph's legend gives
// the same set.
QString itemText(const QList<ComparisonSet> &sets, int set)
{
    QString text = setLetter(set) + QStringLiteral("  ") + setHeading(sets, set);
    if (set == 0)
        text += QStringLiteral(" (base)");
    return text + QStringLiteral("  (") + sets[set].source + QLatin1Char(')');
}
} // namespace

void ComparisonModel::setCells(const QList<QStringList> &cells)
{
    // The reset makes attached views drop their old indexes and ask for the sizes again, as the
    // new cells may have another shape.
    beginResetModel();
    m_cells = cells;
    endResetModel();
}

int ComparisonModel::rowCount(const QModelIndex &parent) const
{
    // Row 0 and column 0 of the cells are headings, so five rows of three cells give a model of
    // four rows and two columns. A valid parent has no children, as a table model requires.
    return parent.isValid() || m_cells.isEmpty() ? 0 : int(m_cells.size() - 1);
}

int ComparisonModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_cells.isEmpty() ? 0 : int(m_cells.first().size() - 1);
}

QVariant ComparisonModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole &&
                             role != Qt::TextAlignmentRole))
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The one added to both positions skips the headings: model cell (0, 0) is m_cells[1][1].
    const QString &cell = m_cells[index.row() + 1][index.column() + 1];
    // A screen reader gets the row heading, the column heading and the value, since the bare
    // number doesn't say what it belongs to.
    if (role == Qt::AccessibleTextRole)
        return m_cells[index.row() + 1][0] + QStringLiteral(", ") + m_cells[0][index.column() + 1] +
               QStringLiteral(": ") + cell;
    return cell;
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || m_cells.isEmpty())
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section + 1 < m_cells.first().size() ? m_cells.first()[section + 1] : QVariant();
    return section + 1 < m_cells.size() ? m_cells[section + 1][0] : QVariant();
}

ComparisonView::ComparisonView(QWidget *parent) : QWidget(parent)
{
    // The drawing code fills the whole area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(480, 260);
}

void ComparisonView::setComparison(const QList<ComparisonSet> *sets,
                                   const QList<ComparisonColumn> &columns)
{
    // Only the pointer is kept, so the sets must outlive their use here; the columns are copied.
    // Their set numbers refer to this list, so both must be passed again after a change of sets.
    m_sets = sets;
    m_columns = columns;
    setAccessibleDescription(sets ? comparisonDescription(*sets, columns) : QString());
    update();
}

void ComparisonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    static const QList<ComparisonSet> none;
    drawComparisonGraph(painter, QRectF(rect()), m_sets ? *m_sets : none, m_columns, font());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// The child widgets are made without a parent; adding them to layouts that end up in this window's
// own layout gives them one. The signals are connected only after the sort box is filled, so
// filling it doesn't trigger a redraw.
CompareComputers::CompareComputers(Platform &platform, AppState &state, FileDialog &fileDialog,
                                   QWidget *owner, HistorySetLoader history)
    : QWidget(owner, Qt::Window), m_platform(platform), m_state(state), m_fileDialog(fileDialog),
      m_sources(platform, std::move(history)),
      m_view(named(new ComparisonView, "Pic_Compare", QStringLiteral("Graph of the multiples"))),
      m_list(named(new QListWidget, "LST_Sets", QStringLiteral("Computers"))),
      m_sort(named(new QComboBox, "CMB_Sort", QStringLiteral("Sort by"))),
      m_table(named(new QTableView, "TBL_Compare", QStringLiteral("Table of multiples"))),
      m_model(new ComparisonModel(this)),
      m_add(named(new QPushButton(QStringLiteral("&Add...")), "BTN_Add", QStringLiteral("Add"))),
      m_remove(named(new QPushButton(QStringLiteral("&Remove")), "BTN_Remove",
                     QStringLiteral("Remove"))),
      m_export(named(new QPushButton(QStringLiteral("E&xport...")), "BTN_Export",
                     QStringLiteral("Export"))),
      m_close(
          named(new QPushButton(QStringLiteral("&Close")), "BTN_Close", QStringLiteral("Close")))
{
    setObjectName(QStringLiteral("CompareComputers"));
    setAccessibleName(Title);
    setWindowTitle(Title);
    resize(960, 720);

    auto *sortLabel =
        named(new QLabel(QStringLiteral("&Sort by:")), "LAB_Sort", QStringLiteral("Sort by"));
    // The buddy gives the label's Alt key to the control, which has no caption of its own to carry
    // one.
    sortLabel->setBuddy(m_sort);
    m_sort->addItems({QStringLiteral("Order added"), QStringLiteral("CPU"), QStringLiteral("DISK"),
                      QStringLiteral("VIDEO"), QStringLiteral("TOTAL")});
    auto *setsLabel = named(new QLabel(QStringLiteral("C&omputers (the first is the base):")),
                            "LAB_Sets", QStringLiteral("Computers"));
    setsLabel->setBuddy(m_list);
    auto *tableLabel = named(new QLabel(QStringLiteral("&Table:")), "LAB_Table",
                             QStringLiteral("Table of multiples"));
    tableLabel->setBuddy(m_table);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Tab leaves the table for the next control instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_list->setMaximumWidth(360);

    auto *buttons = new QVBoxLayout;
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_add, m_remove, sortLabel, m_sort, m_export, m_close})
        buttons->addWidget(widget);
    buttons->addStretch();
    auto *setsColumn = new QVBoxLayout;
    setsColumn->addWidget(setsLabel);
    setsColumn->addWidget(m_list);
    auto *tableColumn = new QVBoxLayout;
    tableColumn->addWidget(tableLabel);
    tableColumn->addWidget(m_table);
    auto *lower = new QHBoxLayout;
    lower->addLayout(setsColumn, 2);
    lower->addLayout(buttons);
    lower->addLayout(tableColumn, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 3);
    layout->addLayout(lower, 2);

    setTabOrder(m_view, m_list);
    setTabOrder(m_list, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_sort);
    setTabOrder(m_sort, m_export);
    setTabOrder(m_export, m_close);
    setTabOrder(m_close, m_table);

    connect(m_add, &QPushButton::clicked, this, &CompareComputers::addFromDialog);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_list->currentRow() >= 0)
            removeSet(m_list->currentRow());
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_export, &QPushButton::clicked, this, &CompareComputers::exportRequested);
    // Entry 0 is the order of adding, group -1, and entries 1 to 4 are groups 0 to 3.
    connect(m_sort, &QComboBox::currentIndexChanged, this,
            [this](int index) { setSortGroup(index - 1); });
    connect(m_list, &QListWidget::itemChanged, this, &CompareComputers::itemChanged);
    changed();
}

QList<ComparisonColumn> CompareComputers::shownColumns() const
{
    return orderedColumns(m_columns, m_shown, m_sortGroup);
}

bool CompareComputers::addSet(const ComparisonSet &set)
{
    if (m_sets.size() >= MaxComparisonSets)
        return false;
    m_sets << set;
    m_shown << true;
    changed();
    return true;
}

void CompareComputers::removeSet(int set)
{
    if (set < 0 || set >= m_sets.size())
        return;
    // Removing set 0 makes the next set the base, so the multiples have to be worked out again in
    // changed().
    m_sets.removeAt(set);
    m_shown.removeAt(set);
    changed();
    // The selection moves to the set that took the removed one's place, or to the new last one:
    // with three sets, removing set 2 selects row 1. An emptied list gets -1, no selection.
    m_list->setCurrentRow(std::min(set, int(m_sets.size()) - 1));
}

void CompareComputers::setShown(int set, bool shown)
{
    if (set < 0 || set >= m_shown.size() || m_shown[set] == shown)
        return;
    m_shown[set] = shown;
    if (QListWidgetItem *item = m_list->item(set)) {
        // setCheckState raises itemChanged, which this flag silences because m_shown is already up
        // to date.
        m_filling = true;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
    redraw();
}

void CompareComputers::setSortGroup(int group)
{
    m_sortGroup = group;
    // Changing the box raises currentIndexChanged, which calls this method again with the same
    // group. The indexes then match, so the nesting ends after one level.
    if (m_sort->currentIndex() != group + 1)
        m_sort->setCurrentIndex(group + 1);
    redraw();
}

void CompareComputers::addFromDialog()
{
    DialogService &dialogs = m_platform.dialogs;
    // Checked before the dialog opens, so the user isn't asked for a file that has no place.
    if (m_sets.size() >= MaxComparisonSets) {
        dialogs.message(QStringLiteral("At most eight computers can be compared."),
                        MsgIcon::Exclamation, Title);
        return;
    }
    m_fileDialog.setTitle(QStringLiteral("Add Computer"));
    const QString name = m_fileDialog.chooseFileName().toUpper();
    // The dialog belongs to the main window, which would keep the keyboard after it.
    activateWindow();
    if (name.isEmpty())
        return;
    ComparisonSet set;
    if (m_sources.loadDosFile(dosJoin(withoutTrailingBackslash(m_state.benchmarkDir), name), set))
        addSet(set);
}

bool CompareComputers::addNamed(const QString &argument)
{
    ComparisonSet set;
    // The order matters: a full window stops before the set is loaded, and addSet runs only with a
    // loaded set.
    return m_sets.size() < MaxComparisonSets && m_sources.loadNamed(argument, set) && addSet(set);
}

void CompareComputers::changed()
{
    m_columns = compareWithBase(m_sets);
    // Setting the tick of an item already in the list raises itemChanged; the flag stays up until
    // the list matches m_shown again.
    m_filling = true;
    // clear() loses the current row, so it is read first.
    const int current = m_list->currentRow();
    m_list->clear();
    for (int set = 0; set < m_sets.size(); ++set) {
        auto *item = new QListWidgetItem(itemText(m_sets, set), m_list);
        // The base is what the others are measured against: always there.
        if (set > 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m_shown[set] ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_list->setCurrentRow(std::clamp(current, 0, int(m_sets.size()) - 1));
    m_filling = false;
    m_remove->setEnabled(!m_sets.isEmpty());
    redraw();
}

void CompareComputers::redraw()
{
    // The graph, the table and the spoken description get the same columns, so they agree in order
    // and content.
    const QList<ComparisonColumn> columns = shownColumns();
    m_view->setComparison(&m_sets, columns);
    m_model->setCells(comparisonCells(m_sets, columns));
    m_table->setAccessibleDescription(comparisonDescription(m_sets, columns));
}

void CompareComputers::itemChanged(QListWidgetItem *item)
{
    if (m_filling)
        return;
    const int set = m_list->row(item);
    // itemChanged also comes for changes other than the tick, so the tick is compared with m_shown
    // before a redraw. Row 0 is left out because the base has no tick.
    if (set > 0 && set < m_shown.size() && m_shown[set] != (item->checkState() == Qt::Checked)) {
        m_shown[set] = item->checkState() == Qt::Checked;
        redraw();
    }
}
