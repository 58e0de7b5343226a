#pragma once

#include <QString>

class DrawingSurface;

// A computer's information fields, numbered as the benchmark file stores them one a line
// after the scores; one of them holds the notes about the computer.
constexpr int FirstInfoField = 2;
constexpr int LastInfoField = 14;
constexpr int NotesField = 7;

// What the layers below the windows see of them: the parts the commands use, and nothing
// of the window classes themselves.

// The information fields of a computer in a window of their own.
class InfoFields
{
public:
    virtual QString info(int field) const = 0;
    // Shows the window modeless and brings it to the front.
    virtual void showInFront() = 0;

protected:
    ~InfoFields() = default;
};

// A computer form: fields that are set, under a title that names the computer.
class InfoForm : public InfoFields
{
public:
    virtual void setInfo(int field, const QString &text) = 0;
    virtual void setTitle(const QString &title) = 0;

protected:
    ~InfoForm() = default;
};

// The window the tests print their progress on and draw in.
class TestSurface
{
public:
    virtual DrawingSurface &surface() = 0;
    // Shows the window and returns once the window system has mapped it.
    virtual void showOnScreen() = 0;
    // Hides the window and gives the main window back the keyboard.
    virtual void hideFromScreen() = 0;
    // Whether the window stayed on the screen since the last call.
    virtual bool stayedOnScreen() = 0;

protected:
    ~TestSurface() = default;
};

// The file dialog. Its title also tells the benchmark file reader which set to fill.
class FileDialog
{
public:
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    // Shows the dialog modally over a fresh file list; the name it was left with,
    // or an empty text when it was left with "&Exit" or closed.
    virtual QString chooseFileName() = 0;

protected:
    ~FileDialog() = default;
};
