#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, loaded from the images built into the program
// (artwork/, drawn by make_artwork).
QPixmap startupLogo(); // 230 x 164
QImage programIconImage(int size);
QIcon programIcon();
