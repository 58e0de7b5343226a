#pragma once

// The module's two factories; each returns a device the caller owns.
#define TKW_DEVICES_FILE "tkwbench-devices.so"
#define TKW_PRINTER_FACTORY "tkwbenchCreatePrinter"
#define TKW_SOUND_FACTORY "tkwbenchCreateSound"
