#include "tkwbench.h"

#include "app/menumap.h"
#include "app/startup.h"
#include "bench/test_video.h"
#include "core/artwork.h"
#include "output/fileform.h"
#include "platform/drawingsurface.h"
#include "platform/windowframe.h"
#include "records/computerform.h"
#include "results/showresults.h"
#include "sysinfo/frmmenus.h"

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
    : QMainWindow(parent), m_context{platform, m_state, m_results, *this},
      m_surface(new DrawingSurface(this)), m_picture1(new QLabel(m_surface))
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
    wireMenus();
}

TKWBench::~TKWBench() = default;

void TKWBench::buildMenus()
{
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : menuMap()) {
        if (entry.isTitle) {
            menu = menuBar()->addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menu->menuAction()->setObjectName(entry.name);
            continue;
        }
        QAction *action = entry.caption == QLatin1String("-") ? menu->addSeparator()
                                                              : menu->addAction(entry.caption);
        action->setParent(this);
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(entry.shortcut);
        if (entry.name.startsWith(QLatin1String("MNU_Opties_")) &&
            entry.name.endsWith(QLatin1String("grafiek"))) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
        }
    }
}

void TKWBench::wireMenus()
{
#ifndef QT_NO_DEBUG
    const QStringList faults = menuWiringFaults();
    if (!faults.isEmpty())
        qFatal("The menu and its commands differ: %s",
               qPrintable(faults.join(QStringLiteral("; "))));
#endif
    for (const MenuCommandEntry &entry : menuCommands()) {
        QAction *item = menuItem(QString::fromLatin1(entry.name));
        if (!item)
            continue;
        const MenuCommand command = entry.command;
        connect(item, &QAction::triggered, this, [this, command] { command(*this); });
    }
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

FrmMenus &TKWBench::systemInfo()
{
    if (!m_frmMenus)
        m_frmMenus = new FrmMenus(m_context.platform, this);
    return *m_frmMenus;
}

ComputerForm &TKWBench::computerForm(ResultSet set)
{
    if (!m_computerForms[set])
        m_computerForms[set] = new ComputerForm(set, this);
    return *m_computerForms[set];
}

FileForm &TKWBench::fileForm()
{
    if (!m_fileForm)
        m_fileForm = new FileForm(m_context);
    return *m_fileForm;
}

Test_Video &TKWBench::testVideo()
{
    if (!m_testVideo)
        m_testVideo = new Test_Video(this);
    return *m_testVideo;
}
