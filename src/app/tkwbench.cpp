#include "tkwbench.h"

#include "app/startup.h"
#include "core/artwork.h"
#include "history/historycommands.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"
#include "results/showresults.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>

namespace {
int twips(int value)
{
    return value / 15;
}
} // namespace

TKWBench::TKWBench(Platform &platform, QWidget *parent)
    : QMainWindow(parent),
      WindowSet(platform, m_state, this), m_context{platform, m_state, m_results, *this},
      m_surface(&resultsSurface()), m_picture1(new QLabel(m_surface))
{
    setObjectName(QStringLiteral("TKWBench"));
    setWindowTitle(QStringLiteral("TKW-Windows-Benchmark 3.0"));
    setWindowIcon(programIcon());
    moveOutside(*this, QPoint(twips(855), twips(1755)));
    setClientSize(*this, QSize(twips(7935), twips(4395)), false);

    // "System" 9.75 pt bold does not exist here; a bold sans-serif of that size does.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    m_surface->setFont(font);
    m_surface->setObjectName(QStringLiteral("TKWBench_Surface"));
    m_surface->setFocusPolicy(Qt::StrongFocus);
    m_surface->installEventFilter(this);
    m_surface->setBackColour(fromQColor(palette().color(QPalette::Window)));
    setCentralWidget(m_surface);

    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture1->setPixmap(startupLogo());
    m_picture1->move(twips(2280), twips(720));
    m_picture1->adjustSize();

    buildMenus();
}

TKWBench::~TKWBench() = default;

void TKWBench::buildMenus()
{
    const QStringList faults = menuTableFaults(menuTable());
    if (!faults.isEmpty())
        qFatal("The menu table is wrong: %s", qPrintable(faults.join(QStringLiteral("; "))));
    QMenu *menu = nullptr;
    for (const MenuRow &row : menuTable()) {
        const QString name = QString::fromLatin1(row.name);
        if (row.kind == MenuRow::Title) {
            menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            continue;
        }
        QAction *action = row.kind == MenuRow::Separator
                              ? menu->addSeparator()
                              : menu->addAction(QString::fromLatin1(row.caption));
        action->setParent(this);
        action->setObjectName(name);
        if (row.hasShortcut())
            action->setShortcut(QKeySequence(row.shortcut));
        action->setCheckable(row.checkable);
        action->setChecked(row.checked);
        if (row.command) {
            const MenuCommand command = row.command;
            connect(action, &QAction::triggered, this, [this, command] { command(*this); });
        }
    }
    // The keep choice is read when the menu opens, not at start-up.
    QAction *keep = menuItem(QStringLiteral("MNU_Opties_History"));
    connect(findChild<QMenu *>(QStringLiteral("MNU_Opties")), &QMenu::aboutToShow, this,
            [this, keep] { keep->setChecked(keepingHistory(m_context)); });
}

QAction *TKWBench::menuItem(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TKWBench::setGraphType(int graphType)
{
    m_state.graphType = graphType;
    checkGraphItems();
    redrawIfShown();
}

void TKWBench::checkGraphItems()
{
    menuItem(QStringLiteral("MNU_Opties_Blokgrafiek"))->setChecked(m_state.graphType == 2);
    menuItem(QStringLiteral("MNU_Opties_Lijngrafiek"))->setChecked(m_state.graphType == 3);
    menuItem(QStringLiteral("MNU_Opties_Verhoudingsgrafiek"))->setChecked(m_state.graphType == 4);
}

void TKWBench::redrawIfShown()
{
    if (m_state.resultsOnScreen || m_state.currentLoaded)
        showResults(m_context);
}

void TKWBench::startUp()
{
    ::startUp(m_context);
    checkGraphItems();
}

void TKWBench::hideStartupPicture()
{
    m_picture1->hide();
}

void TKWBench::setDiskItemCaption(const QString &caption)
{
    menuItem(QStringLiteral("MNU_Benchselectie(3)"))->setText(caption);
}

void TKWBench::exitProgram()
{
    m_state.burnInActive = 0;
    hide();
    QCoreApplication::exit(0);
}

void TKWBench::closeEvent(QCloseEvent *event)
{
    event->accept();
    exitProgram();
}

void TKWBench::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    redrawIfShown();
}

void TKWBench::keyPressEvent(QKeyEvent *event)
{
    m_state.burnInActive = 0;
    QMainWindow::keyPressEvent(event);
}

bool TKWBench::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        m_state.burnInActive = 0;
    return QMainWindow::eventFilter(watched, event);
}
