#pragma once

#include "platform/ui/colour.h"

#include <QDialog>

class DrawingSurface;
class QFrame;
class QKeyEvent;
class QLabel;
struct AppContext;

// "Schermkleur instellen": the background colour picked from a row of swatches drawn on
// the dialog itself. OK keeps the dialog loaded; Exit and a close unload it, so the next
// opening starts afresh.
class KleurSet : public QDialog
{
    Q_OBJECT

public:
    explicit KleurSet(QWidget *parent);

    // The steps before every showing: remember the colour to return on cancel, load the
    // dialog when it is not loaded and show the colour's number.
    void prepareOpening(qint64 screenColour);

    qint64 chosenColour() const { return m_chosenColour; } // -1: nothing chosen yet
    Colour pickedColour() const { return m_pickedColour; }
    DrawingSurface &surface() { return *m_surface; }

public slots:
    // Closing from the control menu.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load(qint64 screenColour);
    void drawSwatches();
    void outline(int x1, int y1, int x2, int y2);
    void showChoice(qint64 colour);
    void pickAt(const QPointF &pixel);
    // The swatch the keys are on (0 the leftmost), framed and picked as the pointer would.
    void moveKeySwatch(int swatch);
    bool swatchKey(QKeyEvent *event);
    void okClicked();
    void exitClicked();
    void defaultClicked();

    DrawingSurface *m_surface;
    QLabel *m_kleurNr;
    DrawingSurface *m_activeColor;
    qint64 m_savedColour = 0;
    qint64 m_chosenColour = -1;
    Colour m_pickedColour = 0;
    static constexpr int SwatchCount = 15;
    QFrame *m_keyFrame = nullptr;
    int m_keySwatch = 0;
    bool m_loaded = false;
    bool m_pressed = false;
};

// "Nr:" and the last three characters of the value's decimal text with a leading blank.
QString colourNumber(qint64 colour);

// "&ScreenColor...": shows KleurSet and applies the chosen background colour.
void chooseScreenColour(AppContext &context);
