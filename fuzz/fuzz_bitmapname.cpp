// Names typed for "Save as BMP": only names of up to eight characters from the range pass.
#include "output/bitmapoutput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!isValidBitmapName(name))
        return 0;
    // Colon and backslash pass, as the character range allows; without a dot or a slash
    // an accepted name can never climb to a parent directory.
    if (name.size() > 8 || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('.')))
        __builtin_trap();
    return 0;
}
