// Text files from other machines: lines, free-format fields and numbers.
#include "core/dostextfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int mode = 0; mode < 3; ++mode) {
        DosTextReader reader(bytes);
        QString text;
        double number;
        for (int guard = 0; guard <= int(size) + 1 && !reader.atEnd(); ++guard) {
            const int error = mode == 0   ? reader.readLine(text)
                              : mode == 1 ? reader.readField(text)
                                          : reader.readNumber(number);
            if (error == 62)
                break;
        }
        if (!reader.atEnd() && mode != 2)
            __builtin_trap(); // a reader that stops moving would hang its caller
    }
    encodeDosText(QString::fromUtf8(bytes));
    return 0;
}
