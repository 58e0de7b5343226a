#pragma once

struct AppContext;

// Normalises the scores, derives the totals and draws legend and graph on the main window.
void showResults(AppContext &context);
void drawVerticalGraph(AppContext &context);
void drawHorizontalGraph(AppContext &context);
// The current set as multiples of the reference, on a logarithmic axis.
void drawRelativeGraph(AppContext &context);
