#pragma once

class TKWBench;

// Normalises the scores, derives the totals and draws legend and graph on the main window.
void showResults(TKWBench &app);
void drawVerticalGraph(TKWBench &app);
void drawHorizontalGraph(TKWBench &app);
