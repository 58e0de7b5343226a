#include "kleurset.h"

#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/fixedpalette.h"
#include "platform/ui/windowframe.h"
#include "results/showresults.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left,
                    int width)
{
    // The buttons share one row, at pixel 112 and 25 pixels high; only left and width, in twips,
    // differ.
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twipsRect(left, 1680, width, 375));
    return b;
}
} // namespace

QString colourNumber(qint64 colour)
{
    // The blank pads single digits and is cut off from three digits on: 5 gives "Nr: 5", 128 gives
    // "Nr:128" and 12632256 gives "Nr:256".
    return QStringLiteral("Nr:") + (QLatin1Char(' ') + QString::number(colour)).right(3);
}

KleurSet::KleurSet(QWidget *parent)
    : QDialog(parent), m_surface(new DrawingSurface(this)), m_kleurNr(new QLabel(this)),
      m_activeColor(nullptr)
{
    setObjectName(QStringLiteral("KleurSet"));
    setWindowTitle(QStringLiteral("KleurSet"));
    moveOutside(*this, QPoint(2505 / 15, 2685 / 15));
    setFixedSize(4665 / 15, 2205 / 15);
    // The labels stand on the picture's grey, whatever the desktop's theme.
    setPalette(fixedPalette(toQColor(LightGrey), Qt::black));

    m_surface->setObjectName(QStringLiteral("KleurSet_Surface"));
    m_surface->setGeometry(rect());
    m_surface->setMouseTracking(true);
    m_surface->installEventFilter(this);
    // The swatches also answer the keys: Tab reaches them, the arrows go from one to the
    // next under a dotted frame of their own, Return or Space picks one as a click does.
    m_surface->setFocusPolicy(Qt::TabFocus);
    m_surface->setAccessibleName(QStringLiteral("Colors"));
    m_keyFrame = new QFrame(m_surface);
    m_keyFrame->setObjectName(QStringLiteral("KeySwatch"));
    m_keyFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_keyFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_keyFrame->hide();
    // The swatches are drawn before the first showing, so the picture needs its full size now.
    QResizeEvent sized(m_surface->size(), QSize());
    QCoreApplication::sendEvent(m_surface, &sized);

    auto *text = new QLabel(QStringLiteral(" Select one of these colors..."), this);
    text->setObjectName(QStringLiteral("TextKleur"));
    text->setTextFormat(Qt::PlainText);
    text->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setGeometry(twipsRect(120, 120, 3135, 255));

    auto *colorLabel = new QLabel(QStringLiteral("Color"), this);
    colorLabel->setObjectName(QStringLiteral("Label3"));
    colorLabel->setTextFormat(Qt::PlainText);
    colorLabel->setGeometry(twipsRect(3600, 360, 735, 255));

    m_kleurNr->setObjectName(QStringLiteral("KleurNr"));
    m_kleurNr->setTextFormat(Qt::PlainText);
    m_kleurNr->setGeometry(twipsRect(3600, 600, 615, 255));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(3);
    frame->setGeometry(twipsRect(3480, 840, 855, 735));

    m_activeColor = new DrawingSurface(this);
    m_activeColor->setObjectName(QStringLiteral("Activecolor"));
    m_activeColor->setGeometry(twipsRect(3600, 960, 600, 375));

    QPushButton *ok = button(this, QStringLiteral("OKKleur"), QStringLiteral("&OK"), 120, 1815);
    connect(ok, &QPushButton::clicked, this, &KleurSet::okClicked);
    QPushButton *exit =
        button(this, QStringLiteral("ExitKleur"), QStringLiteral("&Exit"), 2040, 1215);
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &KleurSet::exitClicked);
    QPushButton *byDefault =
        button(this, QStringLiteral("KleurDefault"), QStringLiteral("&Default"), 3360, 1215);
    connect(byDefault, &QPushButton::clicked, this, &KleurSet::defaultClicked);
    // The dialog opens with the focus on "&OK", not on the swatches that come first in the
    // Tab order (they are the dialog's ground): Return at once keeps the colour.
    ok->setFocus();
}

void KleurSet::prepareOpening(qint64 screenColour)
{
    m_savedColour = screenColour;
    setWindowTitle(QStringLiteral("Schermkleur instellen"));
    // After an OK the swatches, the preview and the last choice are still there; only the
    // remembered colour and the number are renewed.
    if (!m_loaded)
        load(screenColour);
    m_kleurNr->setText(colourNumber(screenColour));
}

void KleurSet::load(qint64 screenColour)
{
    m_chosenColour = -1;
    m_pickedColour = 0;
    m_activeColor->setBackColour(Colour(screenColour));
    m_surface->clear();
    outline(100, 700, 300, 1200);
    drawSwatches();
    m_loaded = true;
}

void KleurSet::drawSwatches()
{
    // The extra 1 per pass runs the counter 1, 202, 403 ... 2815, which gives fifteen
    // swatches with every palette colour but grey, in the order of counter mod 16.
    for (int x = 0; x <= 3000; x += 200) {
        ++x;
        // The second pass has x = 202, so its box runs from 302 to 502, just past the first one's
        // end at 301, in palette entry 10. The entries go 1, 10, 3, 12, 5, 14, 7, 0 and on to 15;
        // entry 8 does not come up.
        m_surface->fillBox(x + 100, 700, x + 300, 1200, palette16(x % 16));
        // Drawn after the fill, which covers the same box and would paint over the lines.
        outline(x + 100, 700, x + 300, 1200);
    }
}

namespace {
// Left edge of swatch i in the swatches' twips, and its palette number, as the drawing
// loop gives them.
int swatchLeft(int i)
{
    return 1 + 201 * i + 100;
}

int swatchPalette(int i)
{
    return (1 + 201 * i) % 16;
}
} // namespace

void KleurSet::moveKeySwatch(int swatch)
{
    m_keySwatch = qBound(0, swatch, SwatchCount - 1);
    m_pickedColour = palette16(swatchPalette(m_keySwatch));
    // Two pixels outside the swatch's outline, so the frame covers none of its colour.
    const double perPixel = m_surface->twipsPerPixel();
    const QPoint topLeft(int(swatchLeft(m_keySwatch) / perPixel) - 2, int(700 / perPixel) - 2);
    const QPoint bottomRight(int((swatchLeft(m_keySwatch) + 200) / perPixel) + 2,
                             int(1200 / perPixel) + 2);
    m_keyFrame->setGeometry(QRect(topLeft, bottomRight));
    m_keyFrame->show();
}

bool KleurSet::swatchKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveKeySwatch(m_keySwatch - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveKeySwatch(m_keySwatch + 1);
        return true;
    case Qt::Key_Home:
        moveKeySwatch(0);
        return true;
    case Qt::Key_End:
        moveKeySwatch(SwatchCount - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        moveKeySwatch(m_keySwatch);
        showChoice(m_pickedColour);
        return true;
    default:
        return false;
    }
}

void KleurSet::outline(int x1, int y1, int x2, int y2)
{
    m_surface->drawLine(x1, y1, x2, y1, 0);
    m_surface->drawLine(x2, y1, x2, y2, 0);
    m_surface->drawLine(x2, y2, x1, y2, 0);
    m_surface->drawLine(x1, y2, x1, y1, 0);
}

void KleurSet::showChoice(qint64 colour)
{
    // Choice, preview and number are set together here, for a click as well as for the Default
    // button. The application's own colour does not change until the dialog has ended.
    m_chosenColour = colour;
    m_activeColor->setBackColour(Colour(colour));
    m_kleurNr->setText(colourNumber(colour));
}

void KleurSet::pickAt(const QPointF &pixel)
{
    // The centre of the pixel under the pointer, in the surface's twips.
    const double perPixel = m_surface->twipsPerPixel();
    // At 15 twips to a pixel, a pointer at 10.3 samples at 10.5 * 15 = 157.5, well away from the
    // border with the next pixel.
    m_pickedColour = m_surface->pointColour((std::floor(pixel.x()) + 0.5) * perPixel,
                                            (std::floor(pixel.y()) + 0.5) * perPixel);
}

bool KleurSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_surface)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        moveKeySwatch(m_keySwatch);
        break;
    case QEvent::FocusOut:
        m_keyFrame->hide();
        break;
    case QEvent::KeyPress:
        if (swatchKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::MouseMove:
        pickAt(static_cast<QMouseEvent *>(event)->position());
        break;
    case QEvent::MouseButtonPress: {
        // A dialog that opened under a resting pointer has seen no movement yet.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        pickAt(mouse->position());
        m_pressed = mouse->button() == Qt::LeftButton;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressed && mouse->button() == Qt::LeftButton &&
            m_surface->rect().contains(mouse->position().toPoint()))
            showChoice(m_pickedColour);
        m_pressed = false;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape is the "&Exit" button: the colour of the opening comes back.
void KleurSet::keyPressEvent(QKeyEvent *event)
{
    // The base class would call reject(), which keeps a colour that was already clicked;
    // exitClicked drops it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        exitClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void KleurSet::okClicked()
{
    if (m_chosenColour == -1)
        m_chosenColour = m_savedColour;
    accept();
}

void KleurSet::reject()
{
    // A clicked colour stays the choice here; only the -1 is replaced.
    if (m_chosenColour == -1)
        m_chosenColour = m_savedColour;
    m_loaded = false;
    QDialog::reject();
}

void KleurSet::exitClicked()
{
    // Overrides even a clicked colour, then ends the dialog through done(), past the reject()
    // override.
    m_chosenColour = m_savedColour;
    m_loaded = false;
    done(Rejected);
}

void KleurSet::defaultClicked()
{
    // Works like a click on a swatch: the dialog stays open, and OK or Exit still decides.
    showChoice(palette16(7));
}

void chooseScreenColour(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    // The same dialog object must be found again, since it carries the loaded mark and the last
    // choice from one opening to the next.
    KleurSet &dialog =
        findOrOpen<KleurSet>(*owner, Counting::Loaded, [&] { return new KleurSet(owner); });
    AppState &state = context.state;
    dialog.prepareOpening(state.screenColour);
    context.platform.dialogs.showModal(&dialog);

    state.screenColour = dialog.chosenColour();
    // Results that are showing, or that came from a file, are drawn again so that they take on the
    // new background.
    if (state.resultsOnScreen || state.currentFromFile)
        showResults(context);
}
