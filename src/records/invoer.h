#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class InfoForm;
struct AppContext;
struct AppState;

// The note input form: the user's description of the current computer.
class Invoer : public QDialog
{
    Q_OBJECT

public:
    // An accepted note goes to state and to the current computer form.
    Invoer(AppState &state, InfoForm &currentForm, QWidget *owner);

    // The note box's text, lines separated by carriage return and line feed.
    QString noteText() const;
    void setNoteText(const QString &text);
    // Made ready by "&Add Note to Computer Form...".
    void prepareForCurrentComputer();

    // "&OK"; closing the window counts as "&Cancel".
    void accept() override;
    void reject() override;

private:
    AppState &m_state;
    InfoForm &m_currentForm;
    QPlainTextEdit *m_text;
    QLabel *m_textInfo;
    QLabel *m_testDrive;
    QPushButton *m_cancel;
};

// The note input form, loaded if it is not; unloadNoteForm destroys it.
Invoer &noteForm(AppContext &context);
void unloadNoteForm(AppContext &context);
