/*
 * Exports the chart factory under an unmangled name for dlsym.
 */
#include "chartmodule.h"

#include "platform/charts/qttrendchart.h"

extern "C" {
__attribute__((visibility("default"))) TrendChart *tkwbenchCreateTrendChart(QWidget *parent)
{
    return new QtTrendChart(parent);
}
}
