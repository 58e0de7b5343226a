/*
 * Plays the wave files of the Windows directory from a menu, and beeps when the picture is
 * clicked. The constructor builds the menu with one disabled placeholder and then calls load(),
 * which turns the placeholder into the first file and appends the rest. Each file entry carries
 * its file name as data, and one handler on the menu passes it to play(). Without a new enough
 * Windows, a wave device or a file, the placeholder stays disabled.
 */
#include "form1.h"

#include "platform/devices/sound.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/platform.h"
#include "platform/system/systemsource.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/windowframe.h"
#include "sysinfo/systemquery.h"
#include "sysinfo/windowsdirectory.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel: 2190 twips become 146
// pixels. Remainders are dropped.
int pixels(int twips)
{
    return twips / 15;
}

// A loudspeaker with its sound waves: click it to hear the beeps.
QPixmap loudspeaker()
{
    QPixmap picture(128, 128);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(20, 48, 22, 32);
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(QPolygonF({{42, 48}, {70, 22}, {70, 106}, {42, 80}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 0), 5, Qt::SolidLine, Qt::RoundCap));
    // Three arcs with radii 18, 33 and 48. Qt counts angles in sixteenths of a degree, so each arc
    // runs from -40 degrees through 80 degrees, opening to the right.
    for (int r = 18; r <= 48; r += 15)
        p.drawArc(QRectF(64 - r, 64 - r, 2 * r, 2 * r).translated(16, 0), -40 * 16, 80 * 16);
    return picture;
}

// The version text carries the regional decimal separator.
double versionNumber(QString text, const QLocale &locale)
{
    return text.replace(locale.decimalPoint(), QStringLiteral(".")).toDouble();
}

QString beforeFirstDot(const QString &name)
{
    return name.section(QLatin1Char('.'), 0, 0);
}
} // namespace

Form1::Form1(Platform &platform, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_platform(platform), m_image1(new QLabel)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Test Sound"));
    removeControlBox(*this);
    moveOutside(*this, QPoint(pixels(3795), pixels(2655)));

    QAction *exitItem = menuBar()->addAction(QStringLiteral("&Exit"));
    exitItem->setObjectName(QStringLiteral("exit"));
    connect(exitItem, &QAction::triggered, this, &QWidget::close);
    m_sounds = menuBar()->addMenu(QStringLiteral("&Sounds"));
    m_sounds->setObjectName(QStringLiteral("mnubar(1)"));
    QAction *first = m_sounds->addAction(QStringLiteral("(No Sound)"));
    first->setObjectName(QStringLiteral("mnusounds(0)"));
    first->setEnabled(false);
    // Connected to the menu and not to single entries, so the entries load() adds later are
    // covered too.
    connect(m_sounds, &QMenu::triggered, this,
            [this](QAction *entry) { play(entry->data().toString()); });

    auto *client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(loudspeaker());
    m_image1->setScaledContents(true);
    // A QLabel has no clicked signal; eventFilter() picks up the mouse release instead.
    m_image1->installEventFilter(this);
    layout->addWidget(m_image1);
    setCentralWidget(client);
    setClientSize(*this, QSize(pixels(2190), pixels(2625)), false);

    // Must come after the menu, its first entry and the picture exist, because load() changes all
    // three.
    load();
}

// The window has no control menu to close it from; Escape does what "&Exit" does.
void Form1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::load()
{
    // On 3.0 or lower the menu keeps "(No Sound)", but the picture is not hidden and still beeps
    // when clicked.
    if (versionNumber(windowsVersion(m_platform), m_platform.system.locale()) <= 3.0)
        return;
    QAction *first = m_sounds->actions().constFirst();
    if (m_platform.sound.waveOutDeviceCount() == 0) {
        m_image1->hide();
        first->setText(QStringLiteral("No Wave audio device available"));
        return;
    }
    QStringList files;
    m_platform.fs.listFiles(windowsDirectory(m_platform), QStringLiteral("*.wav"), files);
    if (files.isEmpty()) {
        m_platform.dialogs.message(QStringLiteral("No Wav-soundfiles in Windows directory!"));
        return;
    }
    m_image1->show();
    // The caption is the name without its extension; the entry keeps the whole
    // name, so a name with more than one dot still finds its file.
    first->setText(beforeFirstDot(files.constFirst()));
    first->setData(files.constFirst());
    first->setEnabled(true);
    // Starts at 1 because the placeholder already stands for file 0. The object names follow the
    // index, so the second file is mnusounds(1).
    for (qsizetype n = 1; n < files.size(); ++n) {
        QAction *entry = m_sounds->addAction(beforeFirstDot(files.at(n)));
        entry->setObjectName(QStringLiteral("mnusounds(%1)").arg(n));
        entry->setData(files.at(n));
    }
}

void Form1::play(const QString &fileName)
{
    QString hostPath;
    const QString path = dosJoin(windowsDirectory(m_platform), fileName);
    // The sound service gets the host path, not the DOS path. If the file has gone since the menu
    // was filled, nothing is played and no message appears.
    if (m_platform.fs.resolveExisting(path, hostPath) == 0)
        m_platform.sound.playAsync(hostPath);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image1 && event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 6; ++i)
            m_platform.dialogs.beep();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
