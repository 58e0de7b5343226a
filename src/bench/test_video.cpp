#include "test_video.h"

#include "app/artwork.h"
#include "app/tkwbench.h"
#include "platform/drawingsurface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The icon as it is: a disabled QLabel would paint it greyed, and the whole window is disabled.
class IconImage : public QWidget
{
public:
    IconImage(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(rect(), m_image); }

private:
    QImage m_image;
};
} // namespace

Test_Video::Test_Video(TKWBench &app)
    : QDialog(&app, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowDoesNotAcceptFocus),
      m_surface(new DrawingSurface(this))
{
    setObjectName(QStringLiteral("Test_Video"));
    setWindowTitle(QStringLiteral("Testing Speed..."));
    setModal(false);
    setEnabled(false);
    // The main window keeps the focus, so a key press there still stops the continuous test.
    setAttribute(Qt::WA_ShowWithoutActivating);

    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    const auto pixels = [pixelsPerTwip](int twips) {
        return int(std::lround(twips * pixelsPerTwip));
    };
    move(pixels(3390), pixels(2130));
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

    auto *image1 = new IconImage(programIconImage(32), m_surface);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(pixels(1200), pixels(840), pixels(480), pixels(480));
}

void Test_Video::hideFromScreen()
{
    hide();
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}

void Test_Video::showOnScreen()
{
    show();
    // Input stays queued: a click or key press still waits for the pause.
    const QDeadlineTimer deadline(1000);
    while (!testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}
