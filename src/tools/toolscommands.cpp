#include "app/commandwiring.h"

void connectToolsCommands(TKWBench &)
{
}
