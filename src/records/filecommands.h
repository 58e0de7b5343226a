#pragma once

struct AppContext;

// The File menu's "&Load...", "Load &Reference..." and "&Save...".
void loadCurrentCommand(AppContext &context);
void loadReferenceCommand(AppContext &context);
void saveCommand(AppContext &context);
