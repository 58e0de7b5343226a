#include "viewer.h"

#include "core/appcontext.h"
#include "core/dostextfile.h"
#include "core/windowofkind.h"
#include "platform/devices/clipboard.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/windowframe.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextBlock>

namespace {
constexpr qsizetype MaxViewedBytes = 16 * 1024 * 1024;
// A longer line is shown in rows of this many characters: the text box lays out and
// measures a line as a whole, so one line of megabytes took it, and a screen reader asking
// about the line at the cursor, seconds for every question.
constexpr qsizetype MaxShownLine = 4096;
// The block state of a row that goes on with the line of the row above.
constexpr int ContinuedLine = 1;

int pixels(int twips)
{
    return twips / 15;
}

// Text that only UTF-8 can explain; plain ASCII reads the same either way.
bool isUtf8Text(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    if (ascii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes);
    return !decoder.hasError() && !decoded.isEmpty();
}

// A key that types into the text: one that gives a character (Enter, Backspace and
// Ctrl with a letter among them) or Delete. Moving about, Shift and Alt on their own and
// the menus' Alt keys change nothing and do not count.
bool isTyping(const QKeyEvent *key)
{
    if (key->modifiers() & Qt::AltModifier)
        return false;
    return !key->text().isEmpty() || key->key() == Qt::Key_Delete;
}
} // namespace

Viewer::Viewer(Platform &platform, QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_text1(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("Viewer"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Viewing"));
    moveOutside(*this, QPoint(pixels(825), pixels(1710)));

    QAction *exitItem = menuBar()->addAction(QStringLiteral("&Exit"));
    exitItem->setObjectName(QStringLiteral("close"));
    connect(exitItem, &QAction::triggered, this, &Viewer::exit);
    QAction *saveItem = menuBar()->addAction(QStringLiteral("&Save"));
    saveItem->setObjectName(QStringLiteral("save"));
    connect(saveItem, &QAction::triggered, this, &Viewer::save);

    auto *client = new QWidget;
    client->installEventFilter(this);
    setCentralWidget(client);
    m_text1->setParent(client);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("File text"));
    m_text1->setFrameShape(QFrame::NoFrame);
    m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->installEventFilter(this);
    m_text1->viewport()->installEventFilter(this);
    // The clipboard stays the user's until "&Exit" or a failed save puts the text there.
    setClientSize(*this, QSize(pixels(8055), pixels(4575)), false);
}

QString Viewer::text() const
{
    QString text = m_text1->toPlainText();
    if (m_rowsSplit) {
        // Rows of one long line join again where the row above ends.
        QString joined;
        joined.reserve(text.size());
        qsizetype from = 0;
        for (QTextBlock row = m_text1->document()->begin(); row.isValid(); row = row.next()) {
            if (row.userState() != ContinuedLine || row.position() == 0)
                continue;
            joined += QStringView(text).sliced(from, row.position() - 1 - from);
            from = row.position();
        }
        joined += QStringView(text).sliced(from);
        text = joined;
    }
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void Viewer::setText(const QString &text, bool keepUtf8)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<int> continued; // numbers of the rows that go on with the line above
    int row = 0;
    QString rows;
    for (QStringView line : QStringView(lines).tokenize(QLatin1Char('\n'))) {
        if (row > 0)
            rows += QLatin1Char('\n');
        for (qsizetype at = 0; at == 0 || at < line.size(); at += MaxShownLine, ++row) {
            if (at > 0) {
                rows += QLatin1Char('\n');
                continued.append(row);
            }
            rows += line.sliced(at, std::min(MaxShownLine, line.size() - at));
        }
    }
    m_rowsSplit = !continued.isEmpty();
    m_text1->setPlainText(m_rowsSplit ? rows : lines);
    QTextDocument *document = m_text1->document();
    for (int number : std::as_const(continued))
        document->findBlockByNumber(number).setUserState(ContinuedLine);
    m_keepUtf8 = keepUtf8;
}

bool Viewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        fitText();
    else if ((watched == m_text1 && event->type() == QEvent::KeyPress &&
              isTyping(static_cast<QKeyEvent *>(event))) ||
             (watched == m_text1->viewport() && event->type() == QEvent::MouseButtonPress))
        m_textChanged = 1;
    return QMainWindow::eventFilter(watched, event);
}

// The text box follows the outer window size, less room for the caption, the menu
// bar and the borders; it never reaches past the client area, whatever the frame.
void Viewer::fitText()
{
    const QSize outer = frameGeometry().size();
    const QSize client = centralWidget()->size();
    m_text1->resize(qMin(outer.width() - pixels(70), client.width()),
                    qMin(outer.height() - pixels(650), client.height()));
}

void Viewer::moveEvent(QMoveEvent *event)
{
    fitText();
    QMainWindow::moveEvent(event);
}

void Viewer::exit()
{
    m_platform.clipboard.setText(text());
    close();
}

void Viewer::save()
{
    DialogService &dialogs = m_platform.dialogs;
    const QString name = windowTitle().mid(4).trimmed().toUpper();
    const QString question =
        m_textChanged == 1
            ? QStringLiteral("Do you want to save the changes\rto your ") + name +
                  QStringLiteral(" File?")
            : QStringLiteral("You have changed nothing. Do you\rwant to save your ") + name +
                  QStringLiteral(" File?");
    // Every box opens over the viewer, which so stays in front of the main window.
    if (dialogs.messageBox(question, MsgButtons::OkCancel, MsgIcon::None,
                           QStringLiteral("Save File"), this) == MsgAnswer::Cancel)
        return;

    const QString content = text() + QStringLiteral("\r\n");
    const QByteArray bytes = m_keepUtf8 ? content.toUtf8() : encodeDosText(content);
    if (m_platform.fs.writeFileAtomically(dosJoin(m_viewerDirectory, name), bytes) != 0) {
        m_platform.clipboard.setText(text());
        dialogs.message(QStringLiteral("File could not be saved! \rThe file has been copied to "
                                       "the\rWindows Clipboard. Try again or\rleave the program "
                                       "and run Clipboard."),
                        MsgIcon::Exclamation, QStringLiteral("Error Saving File"), this);
        return;
    }
    dialogs.message(name + QStringLiteral(" is successfully saved!"), MsgIcon::None, QString(),
                    this);
}

void openConfigFile(AppContext &context, const QString &path, const QString &caption,
                    const QString &saveDirectory, const QString &notFoundMessage)
{
    Platform &platform = context.platform;
    QByteArray bytes;
    const int error = platform.fs.readFile(path, bytes, MaxViewedBytes);
    if (error == DosError::OutOfMemory) {
        platform.dialogs.message(QStringLiteral("File too large to view."), MsgIcon::Exclamation);
        return;
    }
    if (error != DosError::None) {
        platform.dialogs.message(notFoundMessage);
        return;
    }
    DosTextReader reader(bytes);
    QString text;
    QString line;
    while (reader.readLine(line) == 0)
        text += line + QStringLiteral("\r\n");

    // A second opening while the viewer is up reuses it as it is.
    QWidget *owner = context.windows.owner();
    Viewer &viewer =
        findOrOpen<Viewer>(*owner, Counting::Shown, [&] { return new Viewer(platform, owner); });
    viewer.setWindowTitle(caption);
    viewer.setViewerDirectory(saveDirectory);
    viewer.show();
    viewer.raise();
    viewer.setText(text, isUtf8Text(bytes));
}
