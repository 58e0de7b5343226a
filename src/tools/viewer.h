#pragma once

#include <QMainWindow>

class QPlainTextEdit;
struct AppContext;
struct Platform;

// The configuration file viewer: one start-up file as plain text, to read, edit and
// save back over the file it came from. Closing the window unloads it.
class Viewer : public QMainWindow
{
    Q_OBJECT

public:
    explicit Viewer(Platform &platform, QWidget *parent = nullptr);

    // The directory, with its trailing backslash, that "&Save" writes into.
    QString viewerDirectory() const { return m_viewerDirectory; }
    void setViewerDirectory(const QString &directory) { m_viewerDirectory = directory; }
    // 1 once the user has typed or clicked in the text.
    int textChanged() const { return m_textChanged; }

    // The text with CR LF line ends. keepUtf8: the file was UTF-8 and is saved so again.
    QString text() const;
    void setText(const QString &text, bool keepUtf8);

    void save();
    void exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The frame comes with the move into it, after the first resize.
    void moveEvent(QMoveEvent *event) override;

private:
    void fitText();

    Platform &m_platform;
    QPlainTextEdit *m_text1;
    QString m_viewerDirectory;
    int m_textChanged = 0;
    bool m_keepUtf8 = false;
    bool m_rowsSplit = false; // some line is shown in several rows
};

// Shows a start-up configuration file in the viewer, or notFoundMessage when it
// cannot be read.
void openConfigFile(AppContext &context, const QString &path, const QString &caption,
                    const QString &saveDirectory, const QString &notFoundMessage);
