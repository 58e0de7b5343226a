#include "app/commandwiring.h"

void connectHelpCommands(TKWBench &)
{
}
