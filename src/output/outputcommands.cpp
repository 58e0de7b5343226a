#include "app/commandwiring.h"

void connectOutputCommands(TKWBench &)
{
}
