#pragma once

#include "platform/devices/printer.h"
#include "platform/devices/sound.h"

#include <memory>

// The printer and the sound output of Qt's print support and Qt Multimedia, which live in
// a module of their own (tkwbench-devices.so) that is loaded on first use: the libraries
// behind them (the print system, the sound server, their codecs) are more than half of
// what the program would load at start. A module that cannot be loaded leaves no printer
// and no sound device.
std::unique_ptr<Printer> loadedPrinter();
std::unique_ptr<Sound> loadedSound();
