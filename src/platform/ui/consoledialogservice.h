#pragma once

#include "platform/ui/dialogservice.h"

#include <QStringList>

// The dialog service of a scripted run: nobody is there to answer, so boxes become
// lines of text and every question takes its default answer.
class ConsoleDialogService final : public DialogService
{
public:
    MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title, QWidget *over) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    void showModal(QDialog *dialog) override;
    void beep() override {}
    void setHourglass(bool) override {}
    void processPendingEvents() override;
    void sendKey(QWidget *, const QKeySequence &) override {}

    // Texts of the error boxes (exclamation icon) since the last take.
    QStringList takeErrors();

private:
    QStringList m_errors;
};
