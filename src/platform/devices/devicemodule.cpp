/*
 * Exports the printer and sound factories with C linkage, so that dlsym finds their plain names.
 */
#include "devicemodule.h"

#include "platform/devices/systemprinter.h"
#include "platform/devices/systemsound.h"

extern "C" {
__attribute__((visibility("default"))) Printer *tkwbenchCreatePrinter()
{
    return new SystemPrinter;
}

__attribute__((visibility("default"))) Sound *tkwbenchCreateSound()
{
    return new SystemSound;
}
}
