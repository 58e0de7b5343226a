#include "dialogservice.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
// Boxes open over the window the user works in, or else over the program's main window.
QWidget *boxParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // No window is active while another program has the focus, so the first visible window without
    // a parent serves instead.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->parentWidget())
            return window;
    }
    return nullptr;
}

// Wide enough for the window manager to show the whole title: the desktop's title font
// (bold, and at least the 11 pt most desktops use), its buttons and the window's icon.
void makeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int needed = messageBoxTitleWidth(box.windowTitle());
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QString lineBreaks(QString text)
{
    // Pairs go first; otherwise the second replacement would turn each "\r\n" into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

int messageBoxTitleWidth(const QString &title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < 11)
        font.setPointSizeF(11);
    const QFontMetrics metrics(font);
    // Icon and three buttons of about a line and a half each, and a margin on both sides.
    const int decoration = 4 * (metrics.height() * 3 / 2) + 2 * metrics.height();
    return metrics.horizontalAdvance(title) + decoration;
}

void postShortcut(QWidget *window, const QKeySequence &key)
{
    QPointer<QWidget> target(window);
    // The timer is tied to window, so the call is dropped if window is destroyed first. The
    // actions are looked up when it fires, so what counts is whether they are enabled then.
    QTimer::singleShot(0, window, [target, key] {
        if (!target)
            return;
        const auto actions = target->findChildren<QAction *>();
        for (QAction *action : actions) {
            // A disabled action is passed over, and the search goes on to another one with the
            // same key.
            if (action->shortcut() == key && action->isEnabled()) {
                action->trigger();
                return;
            }
        }
    });
}

MsgAnswer QtDialogService::messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                      const QString &title, QWidget *over)
{
    QMessageBox box(over ? over->window() : boxParent());
    box.setWindowTitle(title.isEmpty() ? ApplicationTitle : title);
    // Texts quote names and files, which are never markup, however they look.
    box.setTextFormat(Qt::PlainText);
    box.setText(lineBreaks(text));
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (buttons == MsgButtons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    makeRoomForTitle(box);
    // A box over the hourglass still needs a pointer the user can aim with.
    const bool busy = m_hourglass;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

QString QtDialogService::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    QInputDialog box(boxParent());
    box.setWindowTitle(title.isEmpty() ? ApplicationTitle : title);
    box.setLabelText(lineBreaks(prompt));
    box.setTextValue(defaultText);
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void QtDialogService::showModal(QDialog *dialog)
{
    dialog->exec();
}

void QtDialogService::beep()
{
    QApplication::beep();
}

void QtDialogService::setHourglass(bool on)
{
    // Repeated calls with the same value must not reach the cursor stack: two pushes and one
    // restore would leave the hourglass on.
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtDialogService::processPendingEvents()
{
    QApplication::processEvents();
}

void QtDialogService::sendKey(QWidget *window, const QKeySequence &key)
{
    postShortcut(window, key);
}
