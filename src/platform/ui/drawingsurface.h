#pragma once

#include "platform/ui/colour.h"

#include <QBasicTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QStaticText>
#include <QWidget>

#include <optional>

// A window's persistent drawing: everything is drawn into an image the widget keeps
// and paints from, so the drawing survives being covered and can be read back.
//
// Coordinates are user coordinates: by default twips with (0, 0) at the top left;
// setScale() maps (left, top) to the top-left and (right, bottom) to the bottom-right
// corner, so y may grow upwards. Drawing at a coordinate that is not a finite number
// draws nothing.
class DrawingSurface : public QWidget
{
    Q_OBJECT

public:
    struct PrintedText
    {
        QString text;
        double x;
        double y;
        bool bold = false; // the text weight it was printed in
    };

    explicit DrawingSurface(QWidget *parent = nullptr);

    void setScale(double left, double top, double right, double bottom);
    void setTwipsScale();
    double scaleLeft() const { return m_left; }
    double scaleTop() const { return m_top; }
    double scaleWidth() const { return m_right - m_left; }
    double scaleHeight() const { return m_bottom - m_top; }

    void setCurrentPosition(double x, double y);

    Colour foreColour() const { return m_fore; }
    void setForeColour(Colour colour) { m_fore = colour; }
    Colour backColour() const { return m_back; }
    // Setting the back colour erases the drawing, as clear() does.
    void setBackColour(Colour colour);
    // Erases to the back colour and puts the position back at the top left.
    void clear();

    bool bold() const;
    void setBold(bool on);

    // Prints text with its top-left corner at the current position, one line per
    // carriage return, then moves to the start of the next line below.
    void print(const QString &text);
    // Prints as print() does, from a layout kept by text and weight until the font or the
    // screen changes: for the few texts a window draws on every drawing. print() shapes
    // the text every time, which the video test measures.
    void printKeptText(const QString &text);
    // Off: printKeptText() shapes every time, as print() does, so that a test can draw
    // both ways and compare the pictures.
    void setKeepsTextLayouts(bool on) { m_keepsTextLayouts = on; }
    void drawLine(double x1, double y1, double x2, double y2, Colour colour);
    void drawLine(double x1, double y1, double x2, double y2) { drawLine(x1, y1, x2, y2, m_fore); }
    // A solid rectangle between two corners.
    void fillBox(double x1, double y1, double x2, double y2, Colour colour);

    // Pushes the picture to the screen now (a synchronous repaint).
    void refreshNow();

    // Shows image over the drawing, in the rectangle within of place, a widget of the same
    // window that stands for it, while place is not hidden; it is no part of picture().
    // Painted with the drawing, it costs a refresh no paint of a widget of its own.
    void setPictureOnTop(const QWidget &place, const QRectF &within, const QImage &image);

    const QImage &picture() const
    {
        endPainting();
        return m_image;
    }
    Colour pointColour(double x, double y) const;
    // The texts printed since the last erase, with their user coordinates.
    const QList<PrintedText> &printedTexts() const { return m_printed; }

    // A tooltip over a rectangle between two corners, until the next erase; a rectangle
    // thinner than a few pixels still catches the pointer. It draws nothing.
    void addTip(double x1, double y1, double x2, double y2, const QString &text);
    // The tooltip at a point, empty when there is none.
    QString tipAt(double x, double y) const;

    double twipsPerPixel() const;
    QPointF toPixels(double x, double y) const;
    double textHeight() const; // one line, in user units
    // The width of one line of text in user units, in the regular or the bold weight.
    double textWidth(const QString &text, bool bold) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // One painter on the image serves the drawing calls in between, so that a run of
    // prints and boxes begins it once; it ends before the image is shown, read, filled or
    // replaced (a copy of the picture taken with it active would change with the drawing).
    QPainter &imagePainter();
    void endPainting() const;
    // Marks the whole widget for painting at the next turn of the event loop, unless it is
    // painted before: a drawing loop that refreshes the screen itself asks for nothing more.
    void changed();
    // Sets the pen only when it changes, as print sets the font.
    void setPainterPen(QPainter &painter, Colour colour);
    void printLines(const QString &text, bool kept);
    const QStaticText &keptLayout(const QString &line);
    // The font's line metrics on this widget in pixels, kept until the font or the screen
    // changes; the twips per pixel likewise. Every print needs them, and asking the font
    // and the screen again costs more than the print's own work.
    struct LineMetrics
    {
        double ascent;
        double height;
    };
    const LineMetrics &lineMetrics() const;
    void fitImage();
    qsizetype tipIndexAt(QPointF pixel) const; // -1: none
    double userPerPixelX() const;
    double userPerPixelY() const;

    QImage m_image;
    mutable std::optional<QPainter> m_painter; // off the heap: begun again after each paint
    // What was last given to m_painter.
    mutable std::optional<QFont> m_painterFont;
    mutable std::optional<Colour> m_painterPen;
    mutable std::optional<LineMetrics> m_lineMetrics;
    mutable double m_twipsPerPixel = 0;
    // Widths in pixels of texts measured in the regular and the bold weight of
    // m_widthsFont, kept until the font or the screen changes: the graphs measure the same
    // few texts on every drawing, and each measure shapes the text again.
    static constexpr qsizetype MaxKeptWidths = 512;
    mutable QFont m_widthsFont;
    mutable QHash<std::pair<bool, QString>, double> m_textWidths;
    // Laid-out texts in the regular and the bold weight of m_layoutsFont, for
    // printKeptText(): shaping is most of the cost of drawing a short text.
    QFont m_layoutsFont;
    QHash<std::pair<bool, QString>, QStaticText> m_textLayouts;
    bool m_keepsTextLayouts = true;
    bool m_updatePending = false; // drawn since the last paint
    QBasicTimer m_updateTimer;
    struct PictureOnTop
    {
        QPointer<const QWidget> place;
        QRectF within;
        QImage image;
    } m_onTop;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_twips = true;
    double m_x = 0, m_y = 0;
    Colour m_fore = 0;
    Colour m_back = LightGrey;
    QList<PrintedText> m_printed;
    QList<std::pair<QRectF, QString>> m_tips; // in pixels
};
