#pragma once

class TKWBench;

// The Info menu's "&Current Computer Form" (F5), "&Reference Computer Form" (F6)
// and "&Add Note to Computer Form...".
void showCurrentForm(TKWBench &app);
void showReferenceForm(TKWBench &app);
void addNoteToComputerForm(TKWBench &app);
