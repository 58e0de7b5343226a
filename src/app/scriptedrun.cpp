#include "scriptedrun.h"

#include "app/commandline.h"

int runScripted(const CommandLine &, Platform &, ScriptedOutput &output)
{
    output.err = QStringLiteral("tkwbench: scripted runs are not available yet\n");
    return 1;
}
