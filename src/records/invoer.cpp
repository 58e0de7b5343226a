/*
 * Shows the dialog that takes a note about the tested computer and writes the outcome into the
 * shared state. noteForm finds or creates the window, the caller may fill it with
 * prepareForCurrentComputer and then shows it, and accept or reject hides it and leaves
 * noteDialogResult at 0 for a stored note or 1 for none. Hiding does not delete the window, so the
 * caller can still read noteText until unloadNoteForm is called.
 */
#include "invoer.h"

#include "core/appcontext.h"
#include "core/windowofkind.h"
#include "core/windowparts.h"
#include "platform/ui/windowframe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {
// Counts 15 twips to a pixel and drops the rest: 1890 gives 126.
int twips(int value)
{
    return value / 15;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // it.
    button->setAutoDefault(false);
    return button;
}
} // namespace

Invoer::Invoer(AppState &state, InfoForm &currentForm, QWidget *owner)
    : QDialog(owner), m_state(state), m_currentForm(currentForm)
{
    setObjectName(QStringLiteral("Invoer"));
    setWindowTitle(QStringLiteral("Input Note to Tested Computer Form"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    setFont(font);
    moveOutside(*this, QPoint(twips(1890), twips(2220)));
    // The buttons reach down to the stated height: it is the inside of the window.
    setFixedSize(twips(5730), twips(3240));

    label(this, QStringLiteral("Label1"), QStringLiteral("Typ the name of the computer:"),
          twipsRect(120, 120, 2460, 240));
    label(this, QStringLiteral("Label2"), QStringLiteral("Other information: "),
          twipsRect(120, 360, 2460, 240))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_testDrive =
        label(this, QStringLiteral("Test_Drive_Text"), QString(), twipsRect(120, 2040, 2460, 240));

    const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon,
                                            QStyle::SP_DesktopIcon, QStyle::SP_DriveFDIcon,
                                            QStyle::SP_FileDialogDetailedView};
    for (int i = 0; i < 5; ++i) {
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(icons[i]).pixmap(twips(420)));
        // Three icons stand in the upper row and two in the lower: i = 4 has 4 % 3 = 1, so it goes
        // to 840, 1320.
        icon->setGeometry(twipsRect(120 + (i % 3) * 720, i < 3 ? 720 : 1320, 420, 420));
    }

    const QRect noteBox = twipsRect(2640, 120, 3015, 2535);
    // Label and editor share one rectangle. The editor is created later and so lies on top;
    // prepareForCurrentComputer hides the label beneath it.
    m_textInfo = label(this, QStringLiteral("textinfo"), QString(), noteBox);
    m_textInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setAccessibleName(QStringLiteral("Note"));
    m_text->setGeometry(noteBox);
    m_text->setTabChangesFocus(true);

    connect(
        button(this, QStringLiteral("OK"), QStringLiteral("&OK"), twipsRect(2640, 2760, 1695, 375)),
        &QPushButton::clicked, this, &Invoer::accept);
    m_cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("&Cancel"),
                      twipsRect(4440, 2760, 1215, 375));
    connect(m_cancel, &QPushButton::clicked, this, &Invoer::reject);

    state.noteDialogResult = 0;
}

QString Invoer::noteText() const
{
    // The editor separates lines with "\n", but the note is kept with "\r\n": the computer's name
    // is cut at the first carriage return.
    return m_text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void Invoer::setNoteText(const QString &text)
{
    QString shown = text;
    m_text->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Invoer::prepareForCurrentComputer()
{
    setWindowTitle(QStringLiteral("Input Note to Current Computer form"));
    // The draft is what the callers keep from noteText, so an earlier text comes back even in a
    // newly created form.
    setNoteText(m_state.noteDraft);
    m_textInfo->hide();
    m_text->show();
    m_text->setEnabled(true);
    m_cancel->show();
    m_cancel->setEnabled(true);
    m_testDrive->setText(QStringLiteral("Tested drive = ") + m_state.testDrive);
}

void Invoer::accept()
{
    AppState &state = m_state;
    const QString note = noteText();
    // An empty note counts as a cancel: the notes, the computer form and noteEntered keep their
    // values. Blanks alone are not empty and are stored as a note.
    if (note.isEmpty()) {
        hide();
        state.noteDialogResult = 1;
        return;
    }
    state.computerNotes = note;
    m_currentForm.setInfo(NotesField, note);
    state.noteEntered = 1;
    state.noteDialogResult = 0;
    hide();
}

void Invoer::reject()
{
    // Escape and closing the visible window also come here through QDialog, so they count as a
    // cancel.
    m_state.noteDialogResult = 1;
    hide();
}

Invoer &noteForm(AppContext &context)
{
    QWidget *owner = context.windows.owner();
    return findOrOpen<Invoer>(*owner, Counting::Loaded, [&] {
        return new Invoer(context.state, context.windows.infoForm(CURRENT), owner);
    });
}

void unloadNoteForm(AppContext &context)
{
    // A reference obtained from noteForm dangles after this, so noteText must be read first.
    // Deleting a null pointer does nothing.
    delete findWindow<Invoer>(*context.windows.owner(), Counting::Loaded);
}
