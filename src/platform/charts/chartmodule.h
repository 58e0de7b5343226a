#pragma once

// The module's factory; it returns a chart the caller owns, its widget a child of parent.
#define TKW_CHARTS_FILE "tkwbench-charts.so"
#define TKW_TREND_CHART_FACTORY "tkwbenchCreateTrendChart"
