#include "app/commandwiring.h"

void connectSysInfoCommands(TKWBench &)
{
}
