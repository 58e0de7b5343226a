/*
 * Builds a fixed-size window of four captioned frames and fills it with what the platform reports
 * about the machine. The constructor creates the labels and gauges with placeholder texts through
 * addFrame(), addInfoLabel() and addGauge(), then calls fill(), which needs them all to exist. The
 * labels are also the store: info() returns a field by reading its label's text. OK only hides the
 * window, so the fields stay readable and showInFront() can bring the same window back.
 */
#include "frmmenus.h"

#include "platform/platform.h"
#include "platform/system/systemsource.h"
#include "platform/ui/colour.h"
#include "platform/ui/windowframe.h"
#include "sysinfo/systemquery.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// Converts twips to pixels at 15 to the pixel, which is 96 dots per inch. The division drops the
// remainder: 1565 becomes 104.
int twips(int value)
{
    return value / 15;
}

// Leaves a strip of 32 pixels at the window's left for the icons, which end at pixel 28.
constexpr int FrameLeft = 480;
// As designed, 4455 wide: 15 twips past the window's right edge, which took the frames'
// right borders away.
constexpr int FrameWidth = 4920 - FrameLeft;
// Serves as the margin on both sides: addInfoLabel() takes it off the width again at the right.
constexpr int LineLeft = 120;
constexpr int LineHeight = 240;

QString indexedName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Sets the text colour along with the background, so that a desktop theme with light text cannot
// make the labels unreadable. Child widgets inherit both colours unless they set their own.
void setBackground(QWidget *widget, Colour colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    // A child widget otherwise lets its parent show through instead of painting its Window colour.
    widget->setAutoFillBackground(true);
}

// "#,#": digits grouped in thousands with the regional separator, no decimals.
QString groupedThousands(quint64 value, const QLocale &locale)
{
    QString digits = QString::number(value);
    // Works from the right, so an insertion never shifts a position still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. Stopping above 0 keeps a separator from leading 123456.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, locale.groupSeparator());
    return digits;
}

// A frame as designed: light grey all over, an etched line around it and the caption on
// the line. The style's group box would shade its inside darker.
class GreyFrame : public QGroupBox
{
public:
    GreyFrame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor grey = toQColor(LightGrey);
        painter.fillRect(rect(), grey);
        const QFontMetrics metrics(font());
        // The top edge runs through the middle of the caption's height. Right and bottom give up
        // two pixels: drawRect() reaches one pixel past the rectangle's size, and the white copy
        // lies one further. In a frame 296 wide the first line covers columns 0 to 294 and the
        // copy 1 to 295.
        const QRect line = rect().adjusted(0, metrics.height() / 2, -2, -2);
        painter.setPen(toQColor(palette16(8)));
        painter.drawRect(line);
        // The white copy, one pixel right and down, gives the line its etched look.
        painter.setPen(Qt::white);
        painter.drawRect(line.translated(1, 1));
        if (title().isEmpty())
            return;
        // Two spare pixels on either side of the centred text. Filling this box first breaks the
        // line behind the caption, so it must come after both rectangles.
        const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, grey);
        painter.setPen(Qt::black);
        painter.drawText(caption, Qt::AlignCenter, title());
    }
};
} // namespace

FrmMenus::FrmMenus(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("frmMenus"));
    setWindowTitle(QStringLiteral("SysInfo about this computer"));
    removeControlBox(*this);
    setBackground(this, rgbColour(0, 128, 0));
    QFont font(QStringLiteral("DejaVu Sans"));
    // Lets Qt choose another sans serif font where the named one is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    setFont(font);
    moveOutside(*this, QPoint(twips(2400), twips(345)));
    setFixedSize(twips(4920), twips(6810));

    // A frame's top and height are in window coordinates, while the labels' positions count from
    // their frame's corner. The frames follow each other without a gap, so a new height means
    // moving all those below.
    QWidget *processor = addFrame(QStringLiteral("fraProcessor"),
                                  QStringLiteral("Processor, Memory, and System Resources"), 0,
                                  1695, QStyle::SP_ComputerIcon);
    addInfoLabel(processor, 5, LineLeft, 360, 1,
                 QStringLiteral("CPU: 486 (with Math Coprocessor)"));
    addInfoLabel(processor, 6, LineLeft, 600, 1, QStringLiteral("Memory Free"));
    // The row number is also the resource number that fill() passes to freeSystemResources(), so
    // caption and number must stay paired.
    addGauge(processor, 1, QStringLiteral("GDI"), 960, QStringLiteral("gdi"));
    addGauge(processor, 2, QStringLiteral("User"), 1320, QStringLiteral("user"));

    QWidget *video = addFrame(QStringLiteral("fraVideo"), QStringLiteral("Video"), 1680, 1575,
                              QStyle::SP_DesktopIcon);
    // Two lines for a long driver name: 360 + 2 * 240 = 840, just where the resolution starts.
    addInfoLabel(video, 8, LineLeft, 360, 2, QStringLiteral("Video Driver:"));
    addInfoLabel(video, 9, LineLeft, 840, 1, QStringLiteral("Resolution"));
    addInfoLabel(video, 10, LineLeft, 1200, 1, QStringLiteral("Colors:"));

    QWidget *system =
        addFrame(QStringLiteral("fraOperatingSystem"), QStringLiteral("Operating System"), 3240,
                 1455, QStyle::SP_DriveHDIcon);
    addInfoLabel(system, 2, LineLeft, 360, 1, QStringLiteral("Microsoft Windows Version 3.1"));
    // Indented under the version; the label becomes narrower by the same amount, so its right
    // margin stays.
    addInfoLabel(system, 3, 3 * LineLeft, 600, 1, QStringLiteral("(Enhanced mode)"));
    addInfoLabel(system, 4, LineLeft, 960, 1, QStringLiteral("Disk Operating System 5.0"));

    QWidget *general = addFrame(QStringLiteral("fraGeneral"), QStringLiteral("General Info"), 4680,
                                1565, QStyle::SP_MessageBoxInformation);
    addInfoLabel(general, 12, LineLeft, 360, 1, QStringLiteral("Network:"));
    addInfoLabel(general, 11, LineLeft, 600, 1, QStringLiteral("Mouse:"));
    addInfoLabel(general, 13, LineLeft, 840, 1, QStringLiteral("Language:"));
    addInfoLabel(general, 14, LineLeft, 1080, 2, QStringLiteral("Keyboard:"));

    // Has no place in the layout, but info() reads fields through their labels, and a field
    // without one would be a null pointer there.
    m_lblInfo[NotesField] = new QLabel(this);
    m_lblInfo[NotesField]->setObjectName(indexedName("LblInfo", NotesField));
    m_lblInfo[NotesField]->setTextFormat(Qt::PlainText);
    m_lblInfo[NotesField]->hide();

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twips(1560), twips(6360), twips(1815), twips(375));
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    // Comes last because it writes through the label and gauge pointers set above.
    fill();
}

QWidget *FrmMenus::addFrame(const QString &name, const QString &caption, int top, int height,
                            QStyle::StandardPixmap icon)
{
    auto *frame = new GreyFrame(caption, this);
    frame->setObjectName(name);
    frame->setGeometry(twips(FrameLeft), twips(top), twips(FrameWidth), twips(height));
    // Keeps the window's green from being inherited by the frame and the widgets in it.
    setBackground(frame, LightGrey);

    // A child of the window, not of the frame, because it stands to the frame's left. Its top is
    // therefore counted from the window: 1680 + 360 twips put the video icon at pixel 136.
    auto *picture = new QLabel(this);
    picture->setObjectName(name + QStringLiteral("_Icon"));
    picture->setPixmap(style()->standardIcon(icon).pixmap(24, 24));
    picture->setGeometry(4, twips(top + 360), 24, 24);
    return frame;
}

// Creates a label owned by its frame and records it under index, through which fill() and info()
// find it. The index must lie within m_lblInfo, so not above LastInfoField.
QLabel *FrmMenus::addInfoLabel(QWidget *frame, int index, int left, int top, int lines,
                               const QString &placeholder)
{
    auto *label = new QLabel(placeholder, frame);
    label->setObjectName(indexedName("LblInfo", index));
    // The host's names (a driver, a keyboard) are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    // With left at 120 the width is 4440 - 120 - 120 = 4200 twips, or 280 pixels.
    label->setGeometry(twips(left), twips(top), twips(FrameWidth - left - LineLeft),
                       twips(lines * LineHeight));
    // A one-line label does not wrap: text too long for it is cut off at the edge.
    label->setWordWrap(lines > 1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblInfo[index] = label;
    return label;
}

void FrmMenus::addGauge(QWidget *frame, int i, const QString &caption, int top,
                        const QString &placeholder)
{
    // Shared by bar, outline and percentage, so the three coincide. The caption takes the space to
    // its left, 72 - 8 = 64 pixels.
    const QRect outline(twips(1080), twips(top), twips(3135), twips(255));

    auto *name = new QLabel(caption, frame);
    name->setObjectName(indexedName("lblR", i));
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(twips(LineLeft), outline.top(), outline.left() - twips(LineLeft),
                      outline.height());
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Bar first, so the outline and the percentage are drawn over it.
    m_shpBar[i] = new QFrame(frame);
    m_shpBar[i]->setObjectName(indexedName("shpBar", i));
    // Full width for now; fill() shortens it to the percentage.
    m_shpBar[i]->setGeometry(outline);
    setBackground(m_shpBar[i], palette16(11));

    m_shpFrame[i] = new QFrame(frame);
    m_shpFrame[i]->setObjectName(indexedName("shpFrame", i));
    m_shpFrame[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shpFrame[i]->setGeometry(outline);

    // Centred on the whole gauge, so the figure stays put whatever the bar's length.
    m_lblResInfo[i] = new QLabel(placeholder, frame);
    m_lblResInfo[i]->setObjectName(indexedName("lblResInfo", i));
    m_lblResInfo[i]->setTextFormat(Qt::PlainText);
    m_lblResInfo[i]->setGeometry(outline);
    m_lblResInfo[i]->setAlignment(Qt::AlignCenter);
}

void FrmMenus::fill()
{
    const Platform &platform = m_platform;
    const SystemSource &system = platform.system;

    for (int i = 1; i <= 2; ++i) {
        // The limits keep the bar inside its outline and the figure within qint16.
        m_resources[i] = qint16(std::clamp(system.freeSystemResources(i), 0, 100));
        m_lblResInfo[i]->setText(QString::number(m_resources[i]) + QLatin1Char('%'));
        // Multiplies before dividing, as whole numbers would otherwise give 0 for anything under
        // 100%: 209 * 50 / 100 is 104 pixels. resize() leaves the left edge in place, so the bar
        // shrinks from the right.
        m_shpBar[i]->resize(m_shpFrame[i]->width() * m_resources[i] / 100, m_shpFrame[i]->height());
    }
    const quint32 flags = system.winFlags();

    m_lblInfo[2]->setText(QStringLiteral("Microsoft Windows Version ") + windowsVersion(platform));
    m_lblInfo[3]->setText(flags & WinFlagEnhanced ? QStringLiteral("(Enhanced Mode)")
                                                  : QStringLiteral("(Standard Mode)"));
    m_lblInfo[4]->setText(QStringLiteral("Disk Operating System ") + dosVersion(platform));

    // The first flag that matches decides, from the newest processor down.
    if (flags & WinFlagCpu486)
        m_lblInfo[5]->setText(QStringLiteral("CPU: 486"));
    else if (flags & WinFlagCpu386)
        m_lblInfo[5]->setText(QStringLiteral("CPU: 386"));
    else if (flags & WinFlagCpu286)
        m_lblInfo[5]->setText(QStringLiteral("CPU: 286"));
    // Extends the text already in the label, so it has to follow the choice of processor: "CPU:
    // 386 (with Math coprocessor)".
    if (flags & WinFlagCoprocessor)
        m_lblInfo[5]->setText(m_lblInfo[5]->text() + QStringLiteral(" (with Math coprocessor)"));

    // 64 bits: a signed 32-bit figure turns more than 2 GB free into nonsense.
    m_lblInfo[6]->setText(QStringLiteral("Free memory space: ") +
                          groupedThousands(system.freeSpace(), system.locale()) +
                          QStringLiteral(" bytes"));

    // The section of System.ini that the driver, network, language and keyboard lookups below
    // share.
    const QString boot = QStringLiteral("boot.description");
    m_lblInfo[8]->setText(QStringLiteral("Video Driver: ") +
                          systemIniValue(platform, boot, QStringLiteral("display.drv")));
    // Like the colour count below, read once for this window; since only the constructor calls
    // fill(), later changes to the display do not show.
    const QSize screen = system.screenSize(this);
    m_lblInfo[9]->setText(
        QStringLiteral("Resolution: %1 x %2").arg(screen.width()).arg(screen.height()));
    m_lblInfo[10]->setText(QStringLiteral("Colors: ") +
                           QString::number(colourCount(platform, this)));
    // Without a mouse the whole text is replaced and no driver is looked up.
    m_lblInfo[11]->setText(system.mousePresent()
                               ? QStringLiteral("Mouse: ") +
                                     systemIniValue(platform, boot, QStringLiteral("mouse.drv"))
                               : QStringLiteral("No mouse"));
    m_lblInfo[12]->setText(QStringLiteral("Network: ") +
                           systemIniValue(platform, boot, QStringLiteral("network.drv")));
    m_lblInfo[13]->setText(QStringLiteral("Language: ") +
                           systemIniValue(platform, boot, QStringLiteral("language.dll")));
    m_lblInfo[14]->setText(QStringLiteral("Keyboard: ") +
                           systemIniValue(platform, boot, QStringLiteral("keyboard.typ")));
}

// The text comes with its caption, as in "Resolution: 640 x 480". A field outside the range gives
// a null string instead of reaching past the array.
QString FrmMenus::info(int field) const
{
    return field >= FirstInfoField && field <= LastInfoField ? m_lblInfo[field]->text() : QString();
}

void FrmMenus::showInFront()
{
    // Brings the window back after OK has hidden it. If it is already visible this does nothing,
    // and the next two calls fetch it from behind other windows.
    show();
    raise();
    activateWindow();
}
