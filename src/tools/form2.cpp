#include "form2.h"

#include "platform/ui/colour.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"
#include "testpicture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

double gridSpacing(double screenWidthTwips)
{
    // A screen 15360 twips wide gives 15360 / 40 - 1 = 383. The 1 taken off leaves room for a last
    // line at 40 x 383 = 15320, just inside the right edge.
    return screenWidthTwips / 40 - 1;
}

QList<double> gridPositions(double extent, double spacing)
{
    QList<double> positions;
    // Each position is multiplied out afresh, so rounding errors do not add up. Spacing must be
    // above zero, or the loop would not reach extent.
    for (int i = 0; i * spacing <= extent; ++i)
        positions.append(i * spacing);
    return positions;
}

Form2::Form2(int monitorMode, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_monitorMode(monitorMode),
      m_surface(new DrawingSurface(this)), m_image1(new QLabel(this))
{
    setObjectName(QStringLiteral("Form2"));
    removeControlBox(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(1020 / 15, 1095 / 15, 8040 / 15, 5625 / 15);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The drawing covers the whole screen, whatever part of it the window gets.
    m_surface->setObjectName(QStringLiteral("Form2_Surface"));
    const QSize screenSize = screen()->geometry().size();
    m_surface->setGeometry(QRect(QPoint(0, 0), screenSize));
    // A hidden widget learns its size only when shown; the test is drawn before that.
    QResizeEvent sized(screenSize, QSize());
    QCoreApplication::sendEvent(m_surface, &sized);
    m_surface->installEventFilter(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(QPixmap::fromImage(monitorTestPicture()));
    m_image1->adjustSize();
    m_image1->installEventFilter(this);
    m_image1->hide();

    if (m_monitorMode == 0)
        loadGridTest();
    else
        loadColourTest();
}

void Form2::loadGridTest()
{
    m_monitorStep = 0;
    m_surface->setBackColour(palette16(7));
    const double width = m_surface->scaleWidth();
    const double height = m_surface->scaleHeight();
    // The spacing comes from the width and serves both directions, so the cells are as high as
    // they are wide.
    const double spacing = gridSpacing(width);
    for (double x : gridPositions(width, spacing))
        m_surface->drawLine(x, 0, x, height, palette16(0));
    for (double y : gridPositions(height, spacing))
        m_surface->drawLine(0, y, width, y, palette16(1));
    m_image1->show();
    centrePicture();
}

// On the window as it is seen: the whole screen, once maximised.
void Form2::centrePicture()
{
    m_image1->move((width() - m_image1->width()) / 2, (height() - m_image1->height()) / 2);
}

void Form2::resizeEvent(QResizeEvent *event)
{
    // The constructor centres the picture for the small starting geometry; maximising changes the
    // size, so it has to be centred again here.
    centrePicture();
    QWidget::resizeEvent(event);
}

void Form2::loadColourTest()
{
    m_monitorStep = 1;
    m_surface->setBackColour(palette16(15));
    m_image1->hide();
}

void Form2::clickWindow()
{
    if (m_monitorMode != 1) {
        close();
        return;
    }
    // The step stands for the colour on show: 1 is white and turns red, 2 turns green, 3 turns
    // blue, and the click at 4 closes the window.
    switch (m_monitorStep) {
    case 1:
        m_surface->setBackColour(palette16(4));
        break;
    case 2:
        m_surface->setBackColour(palette16(2));
        break;
    case 3:
        m_surface->setBackColour(palette16(1));
        break;
    case 4:
        close();
        break;
    }
    // Still valid after close(): WA_DeleteOnClose destroys the window later, from the event loop.
    ++m_monitorStep;
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_surface) {
            clickWindow();
            return true;
        }
        if (watched == m_image1) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Keys beside the clicks: Escape ends either test, Space and Return do what a click on the
// window does (the next colour, or the end of the grid test).
void Form2::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        close();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (!event->isAutoRepeat())
            clickWindow();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Every way of ending the test comes here: the window hides and is destroyed.
void Form2::closeEvent(QCloseEvent *event)
{
    m_monitorMode = 0;
    event->accept();
}
