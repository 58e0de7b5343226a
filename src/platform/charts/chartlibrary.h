#pragma once

#include "platform/charts/trendchart.h"

#include <memory>

// The trend chart of Qt Charts, from a module of its own (tkwbench-charts.so) loaded on
// first use: Qt Charts would otherwise be loaded at every start for a window few open.
// None where the module cannot be loaded.
std::unique_ptr<TrendChart> loadedTrendChart(QWidget *parent);

// Makes the charts in place of the module (the tests, which link the chart library);
// nullptr goes back to the module.
using TrendChartMaker = TrendChart *(*)(QWidget *parent);
void setTrendChartMaker(TrendChartMaker maker);
