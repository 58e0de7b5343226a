#pragma once

#include <QColor>
#include <QPalette>

// A complete palette for a window whose colours are fixed: every role of every group is
// derived from the window's background and text colour, so that nothing of a desktop
// theme (a dark one: white text) shows through on the fixed background.
QPalette fixedPalette(const QColor &window, const QColor &text);
