#pragma once

#include <QString>

struct AppContext;

// 1 to 8 characters, each strictly between "/" and "{".
bool isValidBitmapName(const QString &name);

// "Save as B&MP...": the main window's picture as \NAME.BMP in the root of the current drive.
void saveAsBitmap(AppContext &context);
// "&Copy to Clipboard": the main window's picture on the clipboard.
void copyToClipboard(AppContext &context);
