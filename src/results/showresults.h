#pragma once

struct AppContext;
struct BenchResults;
class DrawingSurface;

// Normalises the scores, derives the totals and draws legend and graph on the main window.
void showResults(AppContext &context);
// The graphs, on a surface whose coordinates setGraphCoordinates has set.
void drawVerticalGraph(DrawingSurface &surface, const BenchResults &results);
void drawHorizontalGraph(DrawingSurface &surface, const BenchResults &results);
// The current set as multiples of the reference, on a logarithmic axis.
void drawRelativeGraph(DrawingSurface &surface, const BenchResults &results);
