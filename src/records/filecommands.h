#pragma once

class TKWBench;

// The File menu's "&Load...", "Load &Reference..." and "&Save...".
void loadCurrentCommand(TKWBench &app);
void loadReferenceCommand(TKWBench &app);
void saveCommand(TKWBench &app);
