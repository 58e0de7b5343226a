#include "devicelibrary.h"

#include "platform/devices/devicemodule.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace {
// Beside the executable in a build or a portable folder, else where it is installed
// (TKW_DEVICES_DIR, relative to the installed executable's folder).
void *deviceModule()
{
    // The search runs once and a failure is remembered too. The handle is not closed, as the
    // devices' code lives in the module.
    static void *const module = [] {
        const QString programDir = QCoreApplication::applicationDirPath();
        for (const QString &dir : {programDir, programDir + QStringLiteral("/" TKW_DEVICES_DIR)}) {
            const QByteArray path = QFile::encodeName(dir + QStringLiteral("/" TKW_DEVICES_FILE));
            if (void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL))
                return handle;
        }
        return static_cast<void *>(nullptr);
    }();
    return module;
}

// The cast is unchecked, so Device must be the type the named factory returns. The caller owns the
// result, which may be null.
template <typename Device> Device *create(const char *factory)
{
    void *module = deviceModule();
    const auto make = module ? reinterpret_cast<Device *(*)()>(::dlsym(module, factory)) : nullptr;
    return make ? make() : nullptr;
}

class LoadedPrinter final : public Printer
{
public:
    PrintResult printImage(const QImage &image) override
    {
        if (!m_printer)
            m_printer.reset(create<Printer>(TKW_PRINTER_FACTORY));
        return m_printer ? m_printer->printImage(image) : PrintResult::NoPrinter;
    }

private:
    std::unique_ptr<Printer> m_printer;
};

class LoadedSound final : public Sound
{
public:
    int waveOutDeviceCount() const override
    {
        Sound *sound = device();
        return sound ? sound->waveOutDeviceCount() : 0;
    }
    bool playAsync(const QString &hostPath) override
    {
        Sound *sound = device();
        return sound && sound->playAsync(hostPath);
    }

private:
    Sound *device() const
    {
        if (!m_sound)
            m_sound.reset(create<Sound>(TKW_SOUND_FACTORY));
        return m_sound.get();
    }

    // Mutable, because even the const device count may have to create the device first.
    mutable std::unique_ptr<Sound> m_sound;
};
} // namespace

std::unique_ptr<Printer> loadedPrinter()
{
    return std::make_unique<LoadedPrinter>();
}

std::unique_ptr<Sound> loadedSound()
{
    return std::make_unique<LoadedSound>();
}
