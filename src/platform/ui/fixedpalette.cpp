/*
 * Builds the palette in layers: the constructor sets the main roles, setColor() without a group
 * then sets further roles in all groups, and the disabled texts are dimmed last.
 */
#include "fixedpalette.h"

QPalette fixedPalette(const QColor &window, const QColor &text)
{
    // Entry fields and lists are white with the text colour, as on the classic desktop.
    const QColor base = window.lightness() > 127 ? QColor(Qt::white) : window;
    // darker(200) halves the brightness and darker(150) divides it by 1.5: a grey window of 192
    // gets a dark shade of 96 and a mid shade of 128.
    QPalette palette(text, window, window.lighter(150), window.darker(200), window.darker(150),
                     text, QColor(Qt::white), base, window);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::AlternateBase, base.darker(105));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    QColor placeholder = text;
    placeholder.setAlpha(128);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    // On the same grey of 192, disabled text becomes 120.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, window.darker(160));
    return palette;
}
