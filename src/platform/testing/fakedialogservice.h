#pragma once

#include "platform/ui/dialogservice.h"

#include <QList>
#include <QQueue>
#include <functional>

// Records every box and answers from queues, so no test blocks on a modal window.
class FakeDialogService final : public DialogService
{
public:
    struct Box
    {
        QString text;
        QString title; // as given; empty means the application's title
        MsgIcon icon;
        MsgButtons buttons;
        QWidget *over; // the window that asked, if it said
    };
    struct Input
    {
        QString prompt;
        QString title;
        QString defaultText;
    };

    MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title, QWidget *over) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    // Runs the next queued script on the dialog; without one the dialog is closed.
    void showModal(QDialog *dialog) override;
    void beep() override { ++beeps; }
    void setHourglass(bool on) override;
    void processPendingEvents() override;
    void sendKey(QWidget *window, const QKeySequence &key) override;

    // Answers for message boxes (Ok when the queue is empty).
    QQueue<MsgAnswer> answers;
    // Answers for input boxes (the default text when the queue is empty).
    QQueue<QString> inputs;
    // Scripts that play the user in the program's own modal windows.
    QQueue<std::function<void(QDialog *)>> modalScripts;
    // Runs at every processing of pending events (after the real processing).
    std::function<void()> onProcessEvents;

    QList<Box> boxes;
    QList<Input> inputPrompts;
    QList<QKeySequence> sentKeys;
    int beeps = 0;
    int modalShows = 0;
    int hourglassOnCount = 0;
    int processEventsCount = 0;
    bool hourglass = false;
};
