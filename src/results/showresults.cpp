#include "showresults.h"

#include "app/tkwbench.h"

void showResults(TKWBench &app)
{
    app.state().resultsOnScreen = 1;
}
