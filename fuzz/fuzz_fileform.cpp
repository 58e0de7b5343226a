// Text typed into the file dialog's name box: drives, directories, paths and patterns.
#include "app/tkwbench.h"
#include "offscreenapplication.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"

#include <QDir>

#include <cstdint>

namespace {
struct Harness
{
    Harness()
    {
        startOffscreenApplication();
        fake = new FakePlatform(QStringLiteral("CDE"));
        fake->fs.setDriveFlags('E', false, true);
        QDir().mkpath(fake->drives.root('D') + QStringLiteral("/DATA/OLD"));
        fake->writeHostFile(QStringLiteral("C:\\TKW\\REF486.TKW"), "TKW Benchmark 3.0\r\n");
        app = new TKWBench(fake->platform());
        app->startUp();
    }
    FakePlatform *fake;
    TKWBench *app;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Harness harness;
    FileForm &form = harness.app->fileForm();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (form.processDialogPath(text)) {
        // An accepted name is a name in one directory, never a path; characters DOS
        // refuses (such as ":") are left for the file system to refuse.
        const QString name = form.nameText();
        if (name.isEmpty() || name.contains(QLatin1Char('\\')))
            __builtin_trap();
    }
    form.processDialogName(text);
    harness.fake->dialogs.boxes.clear();
    // Back to a known place, so every input starts alike.
    harness.fake->fs.changeDrive(QStringLiteral("C:"));
    harness.fake->fs.changeDirectory(QStringLiteral("C:\\TKW"));
    return 0;
}
