/*
 * Asks Qt for the application's clipboard on each call; without one, the setters return false and
 * the getters a null image or string.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool SystemClipboard::setImage(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // Qt's setter returns nothing, so true means handed over, not confirmed.
    clipboard->setImage(image);
    return true;
}

bool SystemClipboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QImage SystemClipboard::image() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

QString SystemClipboard::text() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}
