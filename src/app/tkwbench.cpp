#include "tkwbench.h"

#include "app/artwork.h"
#include "app/commandwiring.h"
#include "app/menumap.h"
#include "bench/test_video.h"
#include "output/fileform.h"
#include "platform/dialogservice.h"
#include "platform/doserror.h"
#include "platform/dosfilesystem.h"
#include "platform/drawingsurface.h"
#include "platform/windowframe.h"
#include "records/benchmarkfile.h"
#include "records/computerform.h"
#include "records/setupfile.h"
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
    : QMainWindow(parent), m_platform(platform), m_surface(new DrawingSurface(this)),
      m_picture1(new QLabel(m_surface))
{
    setObjectName(QStringLiteral("TKWBench"));
    setWindowTitle(QStringLiteral("TKW-Windows-Benchmark 3.0"));
    setWindowIcon(programIcon());
    move(twips(855), twips(1755));
    setOuterSize(*this, QSize(twips(7935), twips(4395)), false);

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
    connectOwnCommands();
    connectBenchCommands(*this);
    connectRecordsCommands(*this);
    connectOutputCommands(*this);
    connectSysInfoCommands(*this);
    connectDialogsCommands(*this);
    connectToolsCommands(*this);
    connectHelpCommands(*this);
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

QAction *TKWBench::menuItem(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TKWBench::connectOwnCommands()
{
    connect(menuItem(QStringLiteral("MNU_Opties_Blokgrafiek")), &QAction::triggered, this,
            [this] { setGraphType(2); });
    connect(menuItem(QStringLiteral("MNU_Opties_Lijngrafiek")), &QAction::triggered, this,
            [this] { setGraphType(3); });
    connect(menuItem(QStringLiteral("MNU_File_Exit")), &QAction::triggered, this,
            &TKWBench::exitProgram);
    connect(menuItem(QStringLiteral("MNU_Help_Windows")), &QAction::triggered, this, [this] {
        m_platform.dialogs.message(
            QStringLiteral("Help is always one key away: press F1 (Help, Index) and choose a "
                           "topic in the help window.\rThe Help menu also explains the keyboard "
                           "and what a benchmark is."),
            MsgIcon::Information, QStringLiteral("How to use Help"));
    });
}

void TKWBench::setGraphType(int graphType)
{
    m_state.graphType = graphType;
    menuItem(QStringLiteral("MNU_Opties_Blokgrafiek"))->setChecked(graphType == 2);
    menuItem(QStringLiteral("MNU_Opties_Lijngrafiek"))->setChecked(graphType == 3);
    redrawIfShown();
}

void TKWBench::redrawIfShown()
{
    if (m_state.resultsOnScreen || m_state.currentLoaded)
        showResults(*this);
}

void TKWBench::startUp()
{
    DosFileSystem &fs = m_platform.fs;
    const QString programDir = fs.toDosPath(m_platform.programDir);
    m_state.benchmarkDir = programDir;
    m_state.setupDir = programDir;
    fs.changeDrive(programDir);
    fs.changeDirectory(programDir);

    findReadOnlyDrive(driveListCount());

    const QString commandLine = m_platform.commandLine.toUpper();
    if (m_state.benchmarkDir.endsWith(QLatin1Char('\\')))
        m_state.benchmarkDir.chop(1);

    if (readSetup(*this) && commandLine.isEmpty() && !m_state.referenceFile.isEmpty()) {
        m_state.loadedReferenceFile = m_state.referenceFile;
        fileForm().setWindowTitle(QStringLiteral("Loading reference"));
        loadBenchmarkFile(*this, m_state.referenceFile);
    }

    if (m_state.testDrive.isEmpty())
        m_state.testDrive = fs.currentDirectory().left(2).toUpper();
    if (m_state.screenColour < 0)
        m_state.screenColour = palette16(7);
    if (m_state.graphType == 0)
        m_state.graphType = 2;

    m_surface->setBackColour(Colour(m_state.screenColour));
    menuItem(QStringLiteral("MNU_Opties_Blokgrafiek"))->setChecked(m_state.graphType == 2);
    menuItem(QStringLiteral("MNU_Opties_Lijngrafiek"))->setChecked(m_state.graphType == 3);
    menuItem(QStringLiteral("MNU_Benchselectie(3)"))
        ->setText(QStringLiteral("&Diskdrive ") + m_state.testDrive);

    if (!commandLine.isEmpty()) {
        fileForm().setWindowTitle(QStringLiteral("Load"));
        m_state.referenceFile = commandLine;
        loadBenchmarkFile(*this, commandLineFileName(m_platform.commandLine));
        if (m_state.loadFailed == 0) {
            showResults(*this);
            m_state.currentLoaded = 1;
            m_platform.dialogs.sendKey(this, QKeySequence(Qt::Key_F5));
        }
    }
}

QString TKWBench::commandLineFileName(const QString &text)
{
    // A desktop passes a file with its full host path: the file's folder then becomes
    // the benchmark directory, as if it had been chosen in the file dialog.
    DosFileSystem &fs = m_platform.fs;
    const QString path = text.startsWith(QLatin1Char('/')) ? fs.toDosPath(text) : text;
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    if (cut < 0)
        return path.toUpper();
    QString folder;
    if (fs.resolveExisting(path.left(cut + 1), folder) == DosError::None) {
        m_state.benchmarkDir = fs.toDosPath(folder);
        if (m_state.benchmarkDir.endsWith(QLatin1Char('\\')))
            m_state.benchmarkDir.chop(1);
    }
    return path.mid(cut + 1).toUpper();
}

void TKWBench::findReadOnlyDrive(int driveCount)
{
    DosFileSystem &fs = m_platform.fs;
    for (int n = 3; n <= driveCount + 1; ++n) {
        // The error creating the marker file "\-c-d-r-m.300" would meet, without creating it.
        const QChar letter(64 + n);
        if (fs.driveWriteError(letter) == DosError::PathFileAccess)
            m_state.readOnlyDrive = QString(letter) + QLatin1Char(':');
    }
}

int TKWBench::driveListCount() const
{
    const QList<Drive> &drives = m_platform.fs.drives();
    const int before = drives.isEmpty() ? 0 : drives.first().letter.unicode() - 'A';
    return int(drives.size()) + before;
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

FrmMenus &TKWBench::frmMenus()
{
    if (!m_frmMenus)
        m_frmMenus = new FrmMenus(*this);
    return *m_frmMenus;
}

ComputerForm &TKWBench::currentForm()
{
    if (!m_currentForm)
        m_currentForm = new ComputerForm(*this, CURRENT);
    return *m_currentForm;
}

ComputerForm &TKWBench::referenceForm()
{
    if (!m_referenceForm)
        m_referenceForm = new ComputerForm(*this, REFERENCE);
    return *m_referenceForm;
}

FileForm &TKWBench::fileForm()
{
    if (!m_fileForm)
        m_fileForm = new FileForm(*this);
    return *m_fileForm;
}

Test_Video &TKWBench::testVideo()
{
    if (!m_testVideo)
        m_testVideo = new Test_Video(*this);
    return *m_testVideo;
}
