#include "app/commandwiring.h"

void connectRecordsCommands(TKWBench &)
{
}
