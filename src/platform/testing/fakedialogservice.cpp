/*
 * Stands in for the user at dialogs: a box is recorded first, then answered at once from what the
 * test queued, or by a default when the queue is empty. Modal dialogs are shown without a nested
 * event loop, so a script has run to its end before showModal() returns.
 */
#include "fakedialogservice.h"

#include <QCoreApplication>
#include <QDialog>

MsgAnswer FakeDialogService::messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                        const QString &title, QWidget *over)
{
    boxes.append({text, title, icon, buttons, over});
    return answers.isEmpty() ? MsgAnswer::Ok : answers.dequeue();
}

QString FakeDialogService::inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText)
{
    inputPrompts.append({prompt, title, defaultText});
    return inputs.isEmpty() ? defaultText : inputs.dequeue();
}

void FakeDialogService::showModal(QDialog *dialog)
{
    ++modalShows;
    dialog->show();
    if (modalScripts.isEmpty()) {
        dialog->close();
    } else {
        // Taken off the queue before it runs, so a script that opens another modal window gets the
        // next one.
        modalScripts.dequeue()(dialog);
    }
    // A modal window that its script left open is closed, as the user would.
    if (dialog->isVisible())
        dialog->close();
}

void FakeDialogService::setHourglass(bool on)
{
    // Counts changes from off to on: the calls on, on, off, on make 2.
    if (on && !hourglass)
        ++hourglassOnCount;
    hourglass = on;
}

void FakeDialogService::processPendingEvents()
{
    ++processEventsCount;
    QCoreApplication::processEvents();
    if (onProcessEvents)
        onProcessEvents();
}

void FakeDialogService::sendKey(QWidget *window, const QKeySequence &key)
{
    sentKeys.append(key);
    postShortcut(window, key);
}
