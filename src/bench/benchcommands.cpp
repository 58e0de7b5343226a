#include "app/commandwiring.h"

void connectBenchCommands(TKWBench &)
{
}
