#include "test_video.h"

#include "core/artwork.h"
#include "platform/ui/drawingsurface.h"
#include "platform/ui/windowframe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {
// The bounding box of the pixels of an ARGB32 image that are not transparent.
QRect visiblePart(const QImage &argb)
{
    QRect part;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                part |= QRect(x, y, 1, 1);
        }
    }
    return part;
}

bool opaqueWithin(const QImage &argb, const QRect &part)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

// The icon as it is: a disabled QLabel would paint it greyed, and the whole window is disabled.
// The surface paints it with every synchronous repaint of the video test, so it keeps only the
// part that is not transparent, ready to draw, and copies that part without blending where it is
// opaque throughout. The widget itself lies under the surface, where no repaint reaches it.
class IconImage : public QWidget
{
public:
    IconImage(const QImage &image, DrawingSurface &surface)
        : QWidget(surface.parentWidget()), m_surface(surface), m_size(image.size())
    {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        m_part = visiblePart(argb);
        if (!m_part.isEmpty()) {
            m_image = argb.copy(m_part).convertToFormat(opaqueWithin(argb, m_part)
                                                            ? QImage::Format_RGB32
                                                            : QImage::Format_ARGB32_Premultiplied);
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_image.isNull())
            return;
        const double sx = double(width()) / m_size.width();
        const double sy = double(height()) / m_size.height();
        m_surface.setPictureOnTop(
            *this,
            QRectF(m_part.x() * sx, m_part.y() * sy, m_part.width() * sx, m_part.height() * sy),
            m_image);
    }

private:
    DrawingSurface &m_surface;
    QSize m_size;
    QRect m_part; // the visible part of the icon
    QImage m_image;
};
} // namespace

Test_Video::Test_Video(QWidget *parent)
    : QDialog(parent, Qt::Dialog), m_surface(new DrawingSurface(this))
{
    setObjectName(QStringLiteral("Test_Video"));
    setWindowTitle(QStringLiteral("Testing Speed..."));
    // The main window keeps the focus, so a key press there still stops the continuous test.
    showWithoutTakingKeyboard(*this);
    removeControlBox(*this);
    setModal(false);
    setEnabled(false);

    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    const auto pixels = [pixelsPerTwip](int twips) {
        return int(std::lround(twips * pixelsPerTwip));
    };
    moveOutside(*this, QPoint(pixels(3390), pixels(2130)));
    setFixedSize(pixels(2910), pixels(1620));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    m_surface->setFont(font);
    m_surface->setObjectName(QStringLiteral("Test_Video_Surface"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);

    auto *image1 = new IconImage(programIconImage(32), *m_surface);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(pixels(1200), pixels(840), pixels(480), pixels(480));
    image1->lower();
}

void Test_Video::hideFromScreen()
{
    hide();
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}

bool Test_Video::stayedOnScreen()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool stayed = !m_leftScreen && windowHandle() && windowHandle()->isExposed();
    m_leftScreen = false;
    return stayed;
}

bool Test_Video::event(QEvent *event)
{
    // A compositor may give this window the keyboard anyway (Wayland ignores showing without
    // activating), and the user may click it: its keys and clicks are the main window's,
    // where they stop the continuous test. Taken before the disabled window would drop them.
    const QEvent::Type type = event->type();
    QWidget *owner = parentWidget();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && owner) {
        QCoreApplication::sendEvent(owner, event);
        return true;
    }
    if (type == QEvent::MouseButtonPress && owner) {
        const auto *click = static_cast<QMouseEvent *>(event);
        QMouseEvent forwarded(type, owner->mapFromGlobal(click->globalPosition()),
                              click->globalPosition(), click->button(), click->buttons(),
                              click->modifiers());
        QCoreApplication::sendEvent(owner, &forwarded);
        return true;
    }
    return QDialog::event(event);
}

void Test_Video::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        m_leftScreen = true;
        showNormal();
    }
}

void Test_Video::closeEvent(QCloseEvent *event)
{
    // Without a control box there is nothing to close it with; the run commands hide it.
    event->ignore();
}

void Test_Video::showOnScreen()
{
    show();
    // Input stays queued: a click or key press still waits for the pause.
    const QDeadlineTimer deadline(1000);
    while (!testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}
