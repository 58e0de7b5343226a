#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, put into the program as pixels by the build
// (artwork/, drawn by make_artwork, embedded by embed_artwork).
QPixmap startupLogo(); // 230 x 164
QImage programIconImage(int size);
QIcon programIcon();
