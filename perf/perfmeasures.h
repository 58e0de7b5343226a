#pragma once

#include "perfreport.h"

Measure measureClock();
std::vector<Measure> measureStartUp(const char *self);
// Child modes of this program, started by measureStartUp.
int startUpChild(const QString &mode, int argc, char *argv[]);
