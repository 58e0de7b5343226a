#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class DialogService;
class QLabel;

// The help window: a clickable table of contents of the help texts. It does not
// block the main window; "Exit" (also Enter) or its frame close and destroy it.
class Help_Frame : public QDialog
{
    Q_OBJECT

public:
    explicit Help_Frame(DialogService &dialogs, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addBand(const char *name, const QString &caption, int top, int height);
    void addTopic(const char *name, const QString &caption, int left, int top,
                  std::function<void(DialogService &)> show);

    DialogService &m_dialogs;
    QHash<QObject *, std::function<void(DialogService &)>> m_topics;
};
