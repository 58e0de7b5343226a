#pragma once

class TKWBench;

// Reads the setup file into the state; on a failure applies the failure rule of
// the start-up (beep, light grey) and returns false.
bool readSetup(TKWBench &app);
// "&Show current Setup" and "&Save Setup...".
void showSetup(TKWBench &app);
void saveSetup(TKWBench &app);
