#include "app/commandwiring.h"

void connectDialogsCommands(TKWBench &)
{
}
