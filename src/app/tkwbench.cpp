/*
 * Builds the main window around the results surface its base class provides: the geometry, the
 * start-up logo and the menus, which come from the menu table. Each action carries the name from
 * its table row, and later changes to check marks and to the disk caption find it by that name, so
 * the menus must be built before them. Triggering an action calls its row's command with this
 * window.
 */
#include "tkwbench.h"

#include "core/artwork.h"
#include "history/historycommands.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>

namespace {
// Twips to pixels at 15 twips a pixel: the client size of 7935 by 4395 becomes 529 by 293. The
// integer division drops any remainder.
int twips(int value)
{
    return value / 15;
}
} // namespace

TKWBench::TKWBench(Platform &platform, QWidget *parent)
    : MainWindowCore(platform, parent), m_surface(&resultsSurface()),
      m_picture1(new QLabel(m_surface))
{
    setObjectName(QStringLiteral("TKWBench"));
    setWindowTitle(QStringLiteral("TKW-Windows-Benchmark 3.0"));
    setWindowIcon(programIcon());
    moveOutside(*this, QPoint(twips(855), twips(1755)));
    setClientSize(*this, QSize(twips(7935), twips(4395)), false);

    m_surface->setObjectName(QStringLiteral("TKWBench_Surface"));
    m_surface->setAccessibleName(QStringLiteral("Benchmark results"));
    m_surface->setFocusPolicy(Qt::StrongFocus);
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
        // A title row opens the menu that the rows after it go into, so the table has to begin
        // with one: menu is null until then.
        if (row.kind == MenuRow::Title) {
            menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            continue;
        }
        QAction *action = row.kind == MenuRow::Separator
                              ? menu->addSeparator()
                              : menu->addAction(QString::fromLatin1(row.caption));
        // The menu made this action as its own child. menuItem searches only the window's direct
        // children, so without the new parent it would return null.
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
            [this, keep] { keep->setChecked(keepingHistory(context())); });
}

QAction *TKWBench::menuItem(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TKWBench::markGraphType(int graphType)
{
    // setChecked emits toggled but not triggered, so moving the marks does not run the commands
    // connected in buildMenus.
    menuItem(QStringLiteral("MNU_Opties_Blokgrafiek"))->setChecked(graphType == 2);
    menuItem(QStringLiteral("MNU_Opties_Lijngrafiek"))->setChecked(graphType == 3);
    menuItem(QStringLiteral("MNU_Opties_Verhoudingsgrafiek"))->setChecked(graphType == 4);
}

void TKWBench::hideStartupPicture()
{
    m_picture1->hide();
}

void TKWBench::setDiskItemCaption(const QString &caption)
{
    menuItem(QStringLiteral("MNU_Benchselectie(3)"))->setText(caption);
}

void TKWBench::endProgram()
{
    QCoreApplication::exit(0);
}
