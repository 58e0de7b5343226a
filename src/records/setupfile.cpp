#include "setupfile.h"

#include "core/appcontext.h"
#include "core/dostextfile.h"
#include "platform/dos/doserror.h"
#include "platform/dos/dosfilesystem.h"
#include "platform/dos/dospath.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/drawingsurface.h"

namespace {
// Four short lines; a larger file is not a setup file.
constexpr qint64 MaxRecordBytes = 1024 * 1024;

const QString SetupFileName = QStringLiteral("TKWBENCH.INI");

// Each setting is the first field of its own line, so a comma never spills
// into the next setting. A number line that holds no number, or one too large for
// its setting (a 32-bit whole number), is a failed read.
bool readTextSetting(DosTextReader &file, QString &value)
{
    QString line;
    if (file.readLine(line) != DosError::None)
        return false;
    // A second reader sees this one line alone. Its result is not checked, so a line that exists
    // counts as read.
    DosTextReader(line.toUtf8()).readField(value);
    return true;
}

// A drive is a letter and a colon; anything else (bytes of another encoding, a digit, a
// path) is unusable and leaves the drive to the start-up default.
bool readDriveSetting(DosTextReader &file, QString &drive)
{
    if (!readTextSetting(file, drive))
        return false;
    const bool usable = drive.size() == 2 && drive.at(1) == QLatin1Char(':') &&
                        drive.at(0).isLetter() && drive.at(0).unicode() < 128;
    if (!usable)
        drive.clear();
    return true;
}

bool readNumberSetting(DosTextReader &file, double &value)
{
    QString field;
    // The bounds lie just outside the 32-bit range because the callers drop the fraction:
    // 2147483647.5 still fits as 2147483647. Anything beyond is refused before it is converted to
    // int.
    return readTextSetting(file, field) &&
           DosTextReader(field.toUtf8()).readNumber(value) == DosError::None &&
           value > -2147483649.0 && value < 2147483648.0;
}

// The last three characters of the decimal value, with a leading blank when not negative.
QString colourNumber(qint64 colour)
{
    const QString decimal =
        (colour >= 0 ? QStringLiteral(" ") : QString()) + QString::number(colour);
    // A colour of 7 shows as " 7", and 16777215 shows as "215".
    return decimal.right(3);
}

// The caption is a parameter because the two callers spell it differently. A carriage return
// separates the lines in the message box.
QString settingText(AppContext &context, const QString &colourCaption)
{
    const AppState &state = context.state;
    QString text = QStringLiteral("Testdrive = ") + state.testDrive + QLatin1Char('\r');
    text += colourCaption + colourNumber(state.screenColour) + QLatin1Char('\r');
    text += QStringLiteral("Graph type = ");
    if (state.graphType == 2)
        text += QStringLiteral("Vertical Graph\r");
    else if (state.graphType == 3)
        text += QStringLiteral("Horizontal Graph\r");
    else if (state.graphType == 4)
        text += QStringLiteral("Relative Graph\r");
    return text + QStringLiteral("Loaded Reference Computer= ") +
           context.results.computerName[REFERENCE];
}
} // namespace

bool readSetup(AppContext &context)
{
    AppState &state = context.state;
    QByteArray bytes;
    bool complete = context.platform.fs.readFile(dosJoin(state.benchmarkDir, SetupFileName), bytes,
                                                 MaxRecordBytes) == DosError::None;
    if (complete) {
        DosTextReader file(bytes);
        double colour = 0;
        double graphType = 0;
        complete = readTextSetting(file, state.referenceFile) &&
                   readDriveSetting(file, state.testDrive) && readNumberSetting(file, colour);
        if (complete)
            state.screenColour = qint64(colour);
        complete = complete && readNumberSetting(file, graphType);
        if (complete)
            state.graphType = int(graphType);
    }
    if (!complete) {
        context.platform.dialogs.beep();
        state.screenColour = palette16(7);
        context.windows.resultsSurface().setBackColour(palette16(7));
    }
    return complete;
}

void showSetup(AppContext &context)
{
    context.platform.dialogs.messageBox(settingText(context, QStringLiteral("Screencolor = nr.")),
                                        MsgButtons::Ok, MsgIcon::Information,
                                        QStringLiteral("Current setup"));
}

void saveSetup(AppContext &context)
{
    DialogService &dialogs = context.platform.dialogs;
    const QString question = settingText(context, QStringLiteral("ScreenColor = nr.")) +
                             QStringLiteral("\r\rAre you shure to save current setup?");
    // Nothing is changed or written unless the user answers OK.
    if (dialogs.messageBox(question, MsgButtons::OkCancel, MsgIcon::None,
                           QStringLiteral("Save Setup")) != MsgAnswer::Ok)
        return;

    AppState &state = context.state;
    state.setupDir = withoutTrailingBackslash(state.setupDir);
    // The four lines stand in the order in which readSetup takes them, and the numbers must be in
    // a form that readNumber accepts.
    const QString text = state.loadedReferenceFile + QStringLiteral("\r\n") + state.testDrive +
                         QStringLiteral("\r\n") + numericPrintForm(double(state.screenColour)) +
                         QStringLiteral("\r\n") + numericPrintForm(state.graphType) +
                         QStringLiteral("\r\n");
    const int error = context.platform.fs.writeFileAtomically(
        dosJoin(state.setupDir, SetupFileName), encodeDosText(text));
    // The error number goes in the title of the message.
    if (error != DosError::None) {
        dialogs.beep();
        dialogs.message(QStringLiteral("Could not save file!"), MsgIcon::Exclamation,
                        QStringLiteral("Disk Error nr: ") + QString::number(error));
    }
}
