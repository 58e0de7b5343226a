#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are 0x00BBGGRR values: red + 256 * green + 65536 * blue.
using Colour = quint32;

constexpr Colour rgbColour(int red, int green, int blue)
{
    return Colour(red) | Colour(green) << 8 | Colour(blue) << 16;
}

// The standard 16-colour palette by index 0..15.
Colour palette16(int index);

inline QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

inline Colour fromQColor(const QColor &c)
{
    return rgbColour(c.red(), c.green(), c.blue());
}

constexpr Colour LightGrey = rgbColour(192, 192, 192);
