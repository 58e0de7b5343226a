#include "bitmapoutput.h"

#include "core/appcontext.h"
#include "platform/devices/clipboard.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"

#include <QBuffer>

namespace {
constexpr QChar CR = QChar(13);

// The run-time error number of a clipboard that cannot be opened.
constexpr int ClipboardUnavailable = 521;

// The standard device-independent bitmap file of image.
QByteArray bitmapFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}
} // namespace

bool isValidBitmapName(const QString &name)
{
    if (name.isEmpty() || name.size() > 8)
        return false;
    // Colon and backslash lie in the range and pass: with the dot refused, a name can
    // reach a directory below the root but never another drive or a parent.
    for (QChar c : name) {
        if (c.unicode() <= '/' || c.unicode() >= '{')
            return false;
    }
    return true;
}

void saveAsBitmap(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    if (context.state.resultsOnScreen != 1) {
        dialogs.message(QStringLiteral("There is no ") + CR +
                            QStringLiteral("Benchmark on screen!"),
                        MsgIcon::Exclamation, QStringLiteral("Save as BMP"));
        return;
    }

    const QString prompt =
        QStringLiteral("The screen will be saved as a BMP-picture.") + CR +
        QStringLiteral("the picture will be saved in the root directory!") + CR + CR +
        QStringLiteral("Type in the filename for the BMP-picture (no extention):");
    const QString name = dialogs.inputBox(prompt, QStringLiteral("Save Benchmark as BMP"),
                                          QStringLiteral("tkwbench"));
    if (name.isEmpty())
        return;

    if (!isValidBitmapName(name)) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Filename not valid."));
        return;
    }

    const QString fileName = name.toUpper() + QStringLiteral(".BMP");
    dialogs.setHourglass(true);
    // A name ending in a backslash leaves nothing before the extension: no DOS name, and
    // on the host a hidden dot-file.
    const int error = name.endsWith(QLatin1Char('\\'))
                          ? int(DosError::BadFileName)
                          : context.platform.fs.writeFileAtomically(
                                QStringLiteral("\\") + fileName,
                                bitmapFile(context.windows.resultsSurface().picture()));
    dialogs.setHourglass(false);
    if (error != 0) {
        dialogs.beep();
        dialogs.message(QStringLiteral("File could not be saved!") + CR +
                            QStringLiteral(" -Disk 'write-protected?") + CR +
                            QStringLiteral(" -Not enough free diskspace?"),
                        MsgIcon::Exclamation, QStringLiteral("Disk Error nr: %1").arg(error));
        return;
    }
    dialogs.message(QStringLiteral("BMP-picture: ") + fileName +
                    QStringLiteral(" is saved with success."));
}

void copyToClipboard(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    if (!context.platform.clipboard.setImage(context.windows.resultsSurface().picture())) {
        dialogs.beep();
        dialogs.message(
            QStringLiteral("Sorry, not enough memory to copy to Clipboard.") + CR +
                QStringLiteral("Try again with key-combination ALT PRNTSCREEN"),
            MsgIcon::Exclamation,
            QStringLiteral("Copy To Clipboard, Error nr: %1").arg(ClipboardUnavailable));
        return;
    }
    dialogs.message(QStringLiteral("Screen copied to Clipboard."));
}
