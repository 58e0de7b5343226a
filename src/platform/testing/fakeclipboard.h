/*
 * A clipboard in memory that holds image and text apart, so setting one leaves the other as it
 * was.
 */
#pragma once

#include "platform/devices/clipboard.h"

class FakeClipboard final : public Clipboard
{
public:
    bool setImage(const QImage &image) override
    {
        if (refuse)
            return false;
        m_image = image;
        return true;
    }
    bool setText(const QString &text) override
    {
        if (refuse)
            return false;
        m_text = text;
        return true;
    }
    QImage image() const override { return m_image; }
    QString text() const override { return m_text; }

    /* While set, both setters fail and the earlier contents stay. */
    bool refuse = false;

private:
    QImage m_image;
    QString m_text;
};
