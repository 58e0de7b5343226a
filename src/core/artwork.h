#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time.
QPixmap startupLogo(); // 230 x 164
QImage programIconImage(int size);
QIcon programIcon();
