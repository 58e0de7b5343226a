#pragma once

#include <QString>

class TKWBench;

// 1 to 8 characters, each strictly between "/" and "{".
bool isValidBitmapName(const QString &name);

// "Save as B&MP...": the main window's picture as \NAME.BMP in the root of the current drive.
void saveAsBitmap(TKWBench &app);
// "&Copy to Clipboard": the main window's picture on the clipboard.
void copyToClipboard(TKWBench &app);
