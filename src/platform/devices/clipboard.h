/*
 * Lets callers exchange images and text through an abstract clipboard, with one implementation on
 * top of Qt's.
 */
#pragma once

#include <QImage>
#include <QString>

// The desktop clipboard.
class Clipboard
{
public:
    // Virtual, so that an implementation can be deleted through a Clipboard pointer.
    virtual ~Clipboard() = default;
    // False when the clipboard refuses the data.
    virtual bool setImage(const QImage &image) = 0;
    virtual bool setText(const QString &text) = 0;
    virtual QImage image() const = 0;
    virtual QString text() const = 0;
};

class SystemClipboard final : public Clipboard
{
public:
    bool setImage(const QImage &image) override;
    bool setText(const QString &text) override;
    QImage image() const override;
    QString text() const override;
};
