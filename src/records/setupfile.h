#pragma once

struct AppContext;

// Reads the setup file into the state; on a failure applies the failure rule of
// the start-up (beep, light grey) and returns false.
bool readSetup(AppContext &context);
// "&Show current Setup" and "&Save Setup...".
void showSetup(AppContext &context);
void saveSetup(AppContext &context);
