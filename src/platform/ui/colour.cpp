/*
 * Looks up one of sixteen fixed colours by its index.
 */
#include "colour.h"

Colour palette16(int index)
{
    static constexpr Colour palette[16] = {
        rgbColour(0, 0, 0),       rgbColour(0, 0, 128),     rgbColour(0, 128, 0),
        rgbColour(0, 128, 128),   rgbColour(128, 0, 0),     rgbColour(128, 0, 128),
        rgbColour(128, 128, 0),   rgbColour(192, 192, 192), rgbColour(128, 128, 128),
        rgbColour(0, 0, 255),     rgbColour(0, 255, 0),     rgbColour(0, 255, 255),
        rgbColour(255, 0, 0),     rgbColour(255, 0, 255),   rgbColour(255, 255, 0),
        rgbColour(255, 255, 255),
    };
    // Only the low four bits count, so no index leaves the table: 17 gives entry 1.
    return palette[index & 15];
}
