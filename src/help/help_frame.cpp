/*
 * Builds a fixed-layout help window in code and opens a message box for the topic that is clicked.
 * The constructor lays out coloured bands, topic labels and a button from coordinates in twips;
 * addTopic stores for each label the function that shows its text and makes the window the label's
 * event filter. A mouse release on a label then reaches eventFilter, which looks the label up and
 * calls that function with the dialog service. Some of those functions are local to this code,
 * others come from helpmessages.h. The window deletes itself on closing, so the button and Escape
 * both go through close().
 */
#include "help_frame.h"

#include "helpmessages.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/fixedpalette.h"
#include "platform/ui/windowframe.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// One pixel is 15 twips, the ratio at 96 dots per inch (1440 / 96). The division drops any
// remainder, so coordinates should stay multiples of 15: 3615 gives exactly 241, and 3620 would
// give 241 as well.
int pixels(int twips)
{
    return twips / 15;
}

// "MS Sans Serif" where it exists, else a sans-serif of the same size and style.
QFont helpFont(double pointSize, bool italic)
{
    QFont font;
    // The families are tried in this order; the style hint below guides the choice when none of
    // them is installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // The fractional setter is needed for the sizes 8.25 and 9.75 used here; setPointSize takes
    // whole points only.
    font.setPointSizeF(pointSize);
    font.setBold(true);
    font.setItalic(italic);
    font.setUnderline(true);
    return font;
}

// Changes one role on a copy of the widget's palette and puts the copy back, so colours set
// earlier for other roles remain. QColor ignores the alpha byte of a QRgb, which is why six digits
// such as 0xFFFF00 give an opaque colour.
void setColour(QWidget *widget, QPalette::ColorRole role, QRgb rgb)
{
    QPalette palette = widget->palette();
    palette.setColor(role, QColor(rgb));
    widget->setPalette(palette);
}

// The help window's own texts, exactly as the user has always read them.
// clang-format off
void showWhatIsTkwBenchmark(DialogService &dialogs)
{
    showHelpMessage(dialogs, QStringLiteral("What is TKW-Benchmark?"), {
        QStringLiteral("TKW-Benchmark 3.0 will give you the power to test your computer in the Windows environment. High benchmark numbers means a fast computer. Example: A benchmark of 100 is better 50."),
        QStringLiteral("CPU = This will test the speed of the following hardware: the processor, coprocessor and memory. (memory manipulations, loops, sorting and calculations of integers and numbers with double precision)."),
        QStringLiteral("DISK = Tests the speed of wich Windows can read/write 0.512kb-, 2kb and 20kb block's to the selected drive. You can see the effect claerly of a diskcache like Smartdrive or if your harddisk is fragmented or not."),
        QStringLiteral("VIDEO = Gives you the speed of your graphical card. It uses a large mix of graphical instructions. This will give you a overall performance of how good your video-hardware is and how good the Window video-drivers are!"),
        QString(),
        QStringLiteral("The program will give you a general(total) benchmark if cpu+disk+video are tested."),
        QStringLiteral("Note: DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."),
    });
}

void showSpeed(DialogService &dialogs)
{
    showHelpMessage(dialogs, QStringLiteral("Speed"), {
        QStringLiteral("You must know that when testing a computer for speed under Windows there are many factors that influence the performance:"),
        QStringLiteral("- the Windows version (Windows 3.1 is much faster then Windows 3.0)"),
        QStringLiteral("- diskcaches like Smartdrive will boost the disk performance."),
        QStringLiteral("- fragmentation of your harddisk."),
        QStringLiteral("- the quality of the video-drivers and max. colors."),
        QStringLiteral("- accelerators in the video-hardware."),
        QStringLiteral("- Windows 32-bit diskaccess on/off."),
        QStringLiteral("- applications running in the background"),
        QStringLiteral("- the total memory size "),
        QStringLiteral("- a co-processor will improve the CPU-benchmark."),
        QString(),
        QStringLiteral("A standard 486DX 33Mhz with Smartdrive cache, 100Mb NEC harddisk, TSENG4000 video, Windows 3.1 will have a benchmark of +- 300 on all benchmark tests."),
        QStringLiteral("Note: DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."),
    });
}

void showTestingCdRom(DialogService &dialogs)
{
    showHelpMessage(dialogs, QStringLiteral("Testing CD-Rom or read-only device"), {
        QStringLiteral("TKW-Benchmark 3.0 will scan automatic"),
        QStringLiteral("your drives for read-only devices,"),
        QStringLiteral("like: CD-ROM or Network drives."),
        QStringLiteral("The program will test any CD-rom. It "),
        QStringLiteral("will scan the files and directories on"),
        QStringLiteral("the CD-rom. It calculates how much time"),
        QStringLiteral("was needed to scan the CD-rom. Then"),
        QStringLiteral("the sum of all files and directories"),
        QStringLiteral("is divided by the time. This gives a good"),
        QStringLiteral("and realistic look of how fast the CD-Rom"),
        QStringLiteral("works onder Windows. "),
        QStringLiteral("The benchmarks does'nt vary much due to "),
        QStringLiteral("this formula. Even when different disks"),
        QStringLiteral("are used. But if you want accurate results"),
        QStringLiteral("it is recommended to use the same disk"),
        QString(),
        QStringLiteral("(Any read-only device can be tested)"),
    });
}

void showHelpTest(DialogService &dialogs)
{
    // Adjacent literals inside one QStringLiteral are joined by the compiler into a single entry,
    // so they make one line of the text, unlike entries separated by commas.
    showHelpMessage(dialogs, QStringLiteral("Help Test"), {
        QStringLiteral("SOUNDS:"),
        QStringLiteral("If you have a soundcard installed"
                       "you will be able to test your soundcard. When you click on the 'loudspeaker' you will here a beep from the pc-speaker."),
        QString(),
        QStringLiteral("MONITOR: "),
        QStringLiteral("It will show such anomalies as geometric distortion,"
                       "pincushion, misconvergence, and color smearing. "
                       "Such testing Is extremely valuable in evaluating"
                       "monitor performance (you will beamazed at how many"
                       "high-priced high-rez monitors are misconverged!)."),
        QString(),
        QStringLiteral("COLOR:"),
        QStringLiteral("Every time you click the screen (or press a button)"
                       "the four main colors tests will be run."),
    });
}

void showHelpViewConfiguration(DialogService &dialogs)
{
    showHelpMessage(dialogs, QStringLiteral("Help View Configuration"), {
        QStringLiteral("You can view the configurationfiles"),
        QStringLiteral("of your computer computer with a simple"),
        QStringLiteral("click on one of the following files:"),
        QStringLiteral("autoexec.bat, config.sys, System.ini"),
        QStringLiteral("and win.ini. You can even edit and save"),
        QStringLiteral("one of these files."),
    });
}
// clang-format on
} // namespace

Help_Frame::Help_Frame(DialogService &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Help_Frame"));
    // Through this attribute close() schedules the window's deletion; its child labels and button
    // go with it. Whoever holds a pointer to the window must not use it after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help"));
    moveOutside(*this, QPoint(pixels(3060), pixels(930)));
    resize(pixels(3615), pixels(5745));
    setAutoFillBackground(true);
    // Black text throughout (the bands', the button's) also under a dark desktop theme.
    setPalette(fixedPalette(QColor(0xA6CAF0), Qt::black));

    QLabel *title = addBand("Label5", QStringLiteral("TKW Benchmark 3.0  Help"), 0, 375);
    title->setFont(helpFont(12, true));
    setColour(title, QPalette::WindowText, 0x000000);
    // Left and top are twips from the window's corner; no layout manager is used, so the topics
    // stay put when the window is resized.
    addTopic("Label2", QStringLiteral("What is a BENCHMARK?"), 600, 600, showWhatIsTkwBenchmark);
    addTopic("Label3", QStringLiteral("What influences speed?"), 600, 960, showSpeed);
    addTopic("Label4", QStringLiteral("Testing CD-Rom"), 960, 1320, showTestingCdRom);
    addTopic("Help_Topic6", QStringLiteral("Keyboard"), 1200, 1800, showHelpKeyboard);

    QLabel *menuItems = addBand("Label6", QStringLiteral("The Menu items"), 2160, 255);
    menuItems->setFont(helpFont(8.25, true));
    menuItems->setFrameStyle(QFrame::Box | QFrame::Plain);
    addTopic("Help_Topic1", QStringLiteral("File"), 1560, 2520, showHelpFile);
    addTopic("Help_Topic2", QStringLiteral("Run Benchmark"), 960, 2880, showHelpBenchmark);
    addTopic("Help_Topic3", QStringLiteral("Info"), 1560, 3240, showHelpInfo);
    addTopic("Help_Topic4", QStringLiteral("Options"), 1320, 3600, showHelpOptions);
    addTopic("Label8", QStringLiteral("View Configuration"), 840, 4080, showHelpViewConfiguration);
    addTopic("Label7", QStringLiteral("Test"), 1440, 4560, showHelpTest);

    // As designed 615 high, 30 twips past the window's bottom edge.
    QLabel *footer = addBand("Label9", QString(), 5160, 5745 - 5160);
    setColour(footer, QPalette::Window, 0x808080);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    // The height is a plain 1, not a twip value: pixels(1) would be 0 and the line would vanish.
    line->setGeometry(pixels(360), pixels(1680), pixels(2895), 1);
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, 0x000000);

    // Created after the footer so that it is stacked above it: siblings are painted in order of
    // creation, and the button (352 to 377 pixels down) lies within the footer (344 to 383).
    auto *exitHelp = new QPushButton(QStringLiteral("Exit"), this);
    exitHelp->setObjectName(QStringLiteral("exitHelp"));
    exitHelp->setGeometry(pixels(120), pixels(5280), pixels(3375), pixels(375));
    setColour(exitHelp, QPalette::Button, 0xC0C0C0);
    exitHelp->setDefault(true);
    exitHelp->setFocus();
    connect(exitHelp, &QPushButton::clicked, this, &QWidget::close);
}

// Makes a yellow, centred label across the full designed width; top and height are twips, so the
// title at 0 and 375 covers the first 25 pixels. The window is the parent and owns it.
QLabel *Help_Frame::addBand(const char *name, const QString &caption, int top, int height)
{
    auto *band = new QLabel(caption, this);
    band->setObjectName(QLatin1String(name));
    band->setTextFormat(Qt::PlainText);
    band->setGeometry(0, pixels(top), pixels(3615), pixels(height));
    band->setAlignment(Qt::AlignCenter);
    band->setAutoFillBackground(true);
    setColour(band, QPalette::Window, 0xFFFF00);
    return band;
}

// Makes a red, underlined label at the given place and records its function in m_topics under the
// label's address. Only the constructor calls this, so the table stays unchanged once the window
// is built.
void Help_Frame::addTopic(const char *name, const QString &caption, int left, int top,
                          std::function<void(DialogService &)> show)
{
    auto *topic = new QLabel(caption, this);
    topic->setObjectName(QLatin1String(name));
    topic->setTextFormat(Qt::PlainText);
    topic->setFont(helpFont(9.75, false));
    setColour(topic, QPalette::WindowText, 0xFF0000);
    topic->move(pixels(left), pixels(top));
    // Must come after the text and font are set, because the size is computed from both; the
    // label, and so the clickable area, then just fits the caption.
    topic->adjustSize();
    topic->setCursor(Qt::UpArrowCursor);
    // QLabel has no clicked signal, so the window watches the label's events instead.
    topic->installEventFilter(this);
    m_topics.insert(topic, std::move(show));
}

// Sees the events of every topic label before the label does. Only the event type is tested, so a
// release of any mouse button opens the topic.
bool Help_Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto topic = m_topics.constFind(watched);
        if (topic != m_topics.constEnd()) {
            topic.value()(m_dialogs);
            // Consumes the release, so it goes neither to the label nor on to its parent.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter presses "Exit"; Escape closes the window as "Exit" does (a key beside the click:
// the window has no cancel button, and a dialog's Escape would only hide it).
void Help_Frame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        // Returning here keeps QDialog's own Escape handling from running on a window that is
        // already closing.
        return;
    }
    QDialog::keyPressEvent(event);
}
