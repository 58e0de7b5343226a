// System.ini files of any shape: the private-profile lookup must never crash or hang.
#include "platform/testing/fakeplatform.h"
#include "sysinfo/systemquery.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static FakePlatform fake;
    fake.writeHostFile(QStringLiteral("C:\\TKW\\WINDOWS\\SYSTEM.INI"),
                       QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const char *key :
         {"display.drv", "mouse.drv", "network.drv", "language.dll", "keyboard.typ"}) {
        const QString value =
            systemIniValue(fake.platform(), QStringLiteral("boot.description"), QLatin1String(key));
        if (value.isEmpty() || value.size() > 254)
            __builtin_trap(); // every answer is a value of the buffer's size or "unknown"
    }
    systemIniValue(fake.platform(), QStringLiteral("[boot]"), QStringLiteral("="));
    return 0;
}
