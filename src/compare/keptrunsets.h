#pragma once

#include "compare/comparisonsources.h"

struct Platform;

// The loader of "history:ID" sets over the platform's run history: the kept run's
// computer, its scores with every run, its information, notes, drive, time and warnings.
// Without a history every ID fails, as noHistorySets.
HistorySetLoader keptRunSets(Platform &platform);
