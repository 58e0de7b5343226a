#pragma once

#include <QKeySequence>
#include <QString>

class QDialog;
class QWidget;

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { None, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel };

// The program's title on boxes that give none of their own.
inline const QString ApplicationTitle = QStringLiteral("TKWBENCH 3.0");

// Message boxes, input boxes and the other small services of the windowing system.
// Carriage returns (character 13) in texts are line breaks.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // over: the window that asks, which the box opens over and hands back to; without
    // one, the active window.
    virtual MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                 const QString &title = QString(), QWidget *over = nullptr) = 0;
    // The one-line input box; returns an empty text when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText = QString()) = 0;
    // Shows one of the program's own modal windows and returns when it is hidden.
    virtual void showModal(QDialog *dialog) = 0;
    virtual void beep() = 0;
    // The hourglass pointer for the whole application (on) or the default pointer (off).
    virtual void setHourglass(bool on) = 0;
    virtual void processPendingEvents() = 0;
    // Sends a key stroke to the program's own window without waiting: the window's
    // action with that shortcut runs once the event loop gets to it.
    virtual void sendKey(QWidget *window, const QKeySequence &key) = 0;

    MsgAnswer message(const QString &text, MsgIcon icon = MsgIcon::None,
                      const QString &title = QString(), QWidget *over = nullptr)
    {
        return messageBox(text, MsgButtons::Ok, icon, title, over);
    }
};

// Triggers, from the event loop, the action of window that has key as its shortcut.
void postShortcut(QWidget *window, const QKeySequence &key);

// The least width of a message box whose window manager shows that title whole.
int messageBoxTitleWidth(const QString &title);

class QtDialogService final : public DialogService
{
public:
    MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title, QWidget *over) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    void showModal(QDialog *dialog) override;
    void beep() override;
    void setHourglass(bool on) override;
    void processPendingEvents() override;
    void sendKey(QWidget *window, const QKeySequence &key) override;

private:
    bool m_hourglass = false;
};
