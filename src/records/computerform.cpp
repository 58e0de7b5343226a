/*
 * Builds the current and the reference computer form from one class and two sets of positions.
 * layoutOf picks the positions for the set, the constructor places the frames, the notes label,
 * the button and the icons by them, and buildFrame enters the label of each field it makes in
 * m_fields. setInfo later finds the label by field number, stores the text unchanged in m_info and
 * shows a copy with line feeds, so info returns just what was set.
 */
#include "computerform.h"

#include "platform/ui/colour.h"
#include "platform/ui/windowframe.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// Positions are written in twips, 15 to a pixel at 96 dpi. The division truncates: 495 gives 33,
// and 1565 gives 104, not 104.33.
int twips(int value)
{
    return value / 15;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

void fillWith(QWidget *widget, Colour background, Colour text = 0)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(background));
    palette.setColor(QPalette::WindowText, toQColor(text));
    widget->setPalette(palette);
    // Qt paints a child widget's Window colour only with this on; without it the parent would show
    // through.
    widget->setAutoFillBackground(true);
}

QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Field texts can come from a file, so something like "<b>" must show as written and not be
    // taken as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// Texts keep their carriage returns; a label breaks lines at line feeds.
QString shownText(QString text)
{
    // The pairs must go first: replacing single carriage returns first would turn "\r\n" into two
    // line feeds and show an empty line.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The QRect members are already in pixels, while the plain numbers are twips that twipsRect
// converts when the widgets are built.
struct Layout
{
    const char *title;
    Colour background;
    QRect window;
    int frameTops[5]; // by frame index 1..4
    int processorTops[2];
    int notesHeight;
    QRect okButton;
};

const Layout &layoutOf(ResultSet set)
{
    // The tops do not ascend with the index: frame 2 stands at 0, frame 3 at 1320, frame 1 at 2880
    // and frame 4 at 4320. Slot 0 is a filler.
    static const Layout current{
        "SysInfo Current Computer Form", palette16(9), twipsRect(960, 765, 7755, 5880),
        {0, 2880, 0, 1320, 4320},        {480, 840},   2775,
        twipsRect(5520, 4200, 1695, 975)};
    static const Layout reference{
        "SysInfo about Reference Computer", palette16(12), twipsRect(915, 855, 7800, 5760),
        {0, 2760, 0, 1200, 4200},           {360, 720},    2655,
        twipsRect(5640, 3960, 1575, 975)};
    return set == CURRENT ? current : reference;
}
} // namespace

ComputerForm::ComputerForm(ResultSet set, QWidget *parent) : QDialog(parent)
{
    const Layout &layout = layoutOf(set);
    setObjectName(set == CURRENT ? QStringLiteral("CurrentForm") : QStringLiteral("ReferenceForm"));
    setWindowTitle(QString::fromLatin1(layout.title));
    // The frames and the button fill the stated size: it is the inside of the window.
    moveOutside(*this, layout.window.topLeft());
    setFixedSize(layout.window.size());
    fillWith(this, layout.background);

    buildFrame(2, QStringLiteral("Processor and Memory"), layout.frameTops[2],
               set == CURRENT ? 1335 : 1215,
               {{5, layout.processorTops[0]}, {6, layout.processorTops[1]}});
    buildFrame(3, QStringLiteral("Video"), layout.frameTops[3], 1575,
               {{8, 360}, {9, 840}, {10, 1200}});
    buildFrame(1, QStringLiteral("Operating System"), layout.frameTops[1], 1455,
               {{2, 360}, {3, 600}, {4, 960}});
    buildFrame(4, QStringLiteral("General Info"), layout.frameTops[4], 1565,
               {{12, 360}, {11, 600}, {13, 840}, {14, 1080}});

    QLabel *heading = plainLabel(this, QStringLiteral("Label1"),
                                 QStringLiteral("User Input Reference Computer Remarks:"),
                                 twipsRect(5040, 120, 2655, 495));
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    fillWith(heading, palette16(0), palette16(15));

    // The text goes straight into m_info because setInfo needs a label, and this one does not
    // exist yet.
    m_info[NotesField] = initialInfo(NotesField);
    m_fields[NotesField] = plainLabel(this, QStringLiteral("LblInfo(7)"), m_info[NotesField],
                                      twipsRect(5040, 600, 2655, layout.notesHeight));
    m_fields[NotesField]->setFrameStyle(QFrame::Box | QFrame::Plain);
    fillWith(m_fields[NotesField], LightGrey);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(layout.okButton);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon,
                                            QStyle::SP_DriveHDIcon, QStyle::SP_FileDialogInfoView};
    // Listed in the order of icons, not of frame index, so the two lists must change together. The
    // icons stand in the strip left of the frames, which start at 480 twips.
    const int iconTops[] = {layout.frameTops[2], layout.frameTops[3], layout.frameTops[1],
                            layout.frameTops[4]};
    for (int i = 0; i < 4; ++i) {
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(icons[i]).pixmap(twips(420)));
        icon->setGeometry(twipsRect(30, iconTops[i] + 360, 420, 420));
    }
}

void ComputerForm::buildFrame(int index, const QString &caption, int top, int height,
                              const QList<std::pair<int, int>> &fieldTops)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(QStringLiteral("fraInfo(%1)").arg(index));
    frame->setGeometry(twipsRect(480, top, 4455, height));
    fillWith(frame, LightGrey);
    for (const auto &[field, fieldTop] : fieldTops) {
        // The width shrinks as the left edge moves in, so a label ends 120 twips before the
        // frame's right edge: a left of 240 gives 4455 - 240 - 120 = 4095 twips, or 273 pixels.
        const int left = field == 3 ? 360 : index == 4 ? 120 : 240;
        const bool twoLines = field == 8 || field == 14;
        m_fields[field] =
            plainLabel(frame, QStringLiteral("LblInfo(%1)").arg(field), QString(),
                       twipsRect(left, fieldTop, 4455 - left - 120, twoLines ? 480 : 240));
    }
}

QString ComputerForm::initialInfo(int field)
{
    return field == NotesField ? QStringLiteral("No User info has been input") : QString();
}

QString ComputerForm::info(int field) const
{
    return field >= FirstInfoField && field <= LastInfoField ? m_info[field] : QString();
}

void ComputerForm::setInfo(int field, const QString &text)
{
    // Slots 0 and 1 have no label, so a number outside 2 to 14 must stop here before m_fields is
    // used.
    if (field < 2 || field > 14)
        return;
    m_info[field] = text;
    m_fields[field]->setText(shownText(text));
}

void ComputerForm::showInFront()
{
    // show does nothing for a form that is already visible; the two calls after it bring such a
    // form forward.
    show();
    raise();
    activateWindow();
}
