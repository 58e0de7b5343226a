#include "chartlibrary.h"

#include "platform/charts/chartmodule.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace {
TrendChartMaker g_maker = nullptr;

// Beside the executable in a build or a portable folder, else where it is installed
// (TKW_DEVICES_DIR, relative to the installed executable's folder, as the devices module).
TrendChartMaker moduleMaker()
{
    static const TrendChartMaker maker = [] {
        const QString programDir = QCoreApplication::applicationDirPath();
        for (const QString &dir : {programDir, programDir + QStringLiteral("/" TKW_DEVICES_DIR)}) {
            const QByteArray path = QFile::encodeName(dir + QStringLiteral("/" TKW_CHARTS_FILE));
            if (void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL))
                return reinterpret_cast<TrendChartMaker>(::dlsym(handle, TKW_TREND_CHART_FACTORY));
        }
        return TrendChartMaker(nullptr);
    }();
    return maker;
}
} // namespace

std::unique_ptr<TrendChart> loadedTrendChart(QWidget *parent)
{
    const TrendChartMaker make = g_maker ? g_maker : moduleMaker();
    return std::unique_ptr<TrendChart>(make ? make(parent) : nullptr);
}

void setTrendChartMaker(TrendChartMaker maker)
{
    g_maker = maker;
}
