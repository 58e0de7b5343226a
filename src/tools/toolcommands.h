#pragma once

struct AppContext;

// The "&View Configuration" items: the file in the viewer, or a box when it is missing.
void viewConfigSys(AppContext &context);
void viewAutoexecBat(AppContext &context);
void viewSystemIni(AppContext &context);
void viewWinIni(AppContext &context);

// The "&Test" items: the sound test, and the monitor test in its monitor or colour mode.
void showSoundTest(AppContext &context);
void showMonitorTest(AppContext &context);
void showColourTest(AppContext &context);
