#pragma once

#include <QImage>

// The monitor test's picture, 395 x 367 pixels: circles, a cross-hatch, fine line
// groups and colour bars that show geometric distortion, focus and convergence.
QImage monitorTestPicture();
