// Names typed for "Save as BMP": only plain DOS names of up to eight characters pass.
#include "output/bitmapoutput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!isValidBitmapName(name))
        return 0;
    // An accepted name can never reach another directory or drive.
    if (name.size() > 8 || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char(':')) || name.contains(QLatin1Char('.')))
        __builtin_trap();
    return 0;
}
