#include "setupfile.h"

#include "app/tkwbench.h"

bool readSetup(TKWBench &app)
{
    app.state().screenColour = palette16(7);
    return false;
}
