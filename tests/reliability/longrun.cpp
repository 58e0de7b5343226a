#include "reliability.h"

void TestReliability::longContinuousRun() {}
