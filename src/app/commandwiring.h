#pragma once

class TKWBench;

// Each subsystem connects the menu items whose commands it owns.
void connectBenchCommands(TKWBench &app);
void connectRecordsCommands(TKWBench &app);
void connectOutputCommands(TKWBench &app);
void connectSysInfoCommands(TKWBench &app);
void connectDialogsCommands(TKWBench &app);
void connectToolsCommands(TKWBench &app);
void connectHelpCommands(TKWBench &app);
