#pragma once

#include <QMainWindow>

class QLabel;
class QMenu;
struct Platform;

// The sound test: one "&Sounds" entry per wave file of the WINDOWS folder.
// Closing the window unloads it; the next opening lists the folder afresh.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(Platform &platform, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void play(const QString &fileName);

    Platform &m_platform;
    QMenu *m_sounds;
    QLabel *m_image1;
};
