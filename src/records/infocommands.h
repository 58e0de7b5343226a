#pragma once

struct AppContext;

// The Info menu's "&Current Computer Form" (F5), "&Reference Computer Form" (F6)
// and "&Add Note to Computer Form...".
void showCurrentForm(AppContext &context);
void showReferenceForm(AppContext &context);
void addNoteToComputerForm(AppContext &context);
