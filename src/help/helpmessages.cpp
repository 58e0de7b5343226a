/*
 * Shows fixed help texts in information boxes. Each topic function holds just a title and its
 * lines and hands them to showHelpMessage, which joins the lines into one string and calls the
 * dialog service. No state is kept between calls, so the topics can be shown in any order. How
 * help is presented is therefore decided in one place, while a change of wording touches a single
 * topic function.
 */
#include "helpmessages.h"

#include "platform/ui/dialogservice.h"

// The title comes before the lines here, while the dialog service takes the text first and the
// title last.
void showHelpMessage(DialogService &dialogs, const QString &title, const QStringList &lines)
{
    // The separator goes between entries only, so an empty entry shows up as a blank line: A, an
    // empty string and B become A, two carriage returns, B. Nothing follows the last line.
    dialogs.message(lines.join(QLatin1Char('\r')), MsgIcon::Information, title);
}

// The texts are kept exactly as the user has always read them, slips and all.
// clang-format off
void showHelpFile(DialogService &dialogs)
{
    // The braces build a temporary list that lives until the call returns, so passing it by
    // reference is enough. Seven texts with six empty entries between them make 13 lines joined by
    // 12 carriage returns.
    showHelpMessage(dialogs, QStringLiteral("Help File"), {
        QStringLiteral("LOAD... = Load a benchmark from disk."),
        QString(),
        QStringLiteral("LOAD REFERENCE... = To load a reference benchmark to compare it with the current benchmark."),
        QString(),
        QStringLiteral("SAVE... = After you have made a benchmark you will be able to save the benchmark on disk."),
        QString(),
        QStringLiteral("SAVE AS BMP... = Save the benchmark as viewed on screen as a Bitmap(BMP)."),
        QString(),
        QStringLiteral("COPY TO CLIPBOARD = The screen will be copied to the Windows Clipboard(to use in other programs)."),
        QString(),
        QStringLiteral("PRINT BENCHMARK = Print the benchmark graphical on paper."),
        QString(),
        QStringLiteral("EXIT = Quit TKW-Benchmark."),
    });
}

void showHelpBenchmark(DialogService &dialogs)
{
    // Texts and empty entries alternate, ending with a text. A new topic needs an empty entry of
    // its own, or it runs on directly under its neighbour.
    showHelpMessage(dialogs, QStringLiteral("Help Benchmark"), {
        QStringLiteral("ALL = This will test CPU, VIDEO an DISK to make a complete benchmark."),
        QString(),
        QStringLiteral("CPU = Test the speed of the motherbord, like: calculations, instruktions, memory write..."),
        QString(),
        QStringLiteral("DISK = Test the speed of the any diskdrive! Also CD-ROM!!!"),
        QString(),
        QStringLiteral("VIDEO = Test the speed of your video card (VGA,SVGA...)."),
        QString(),
        QStringLiteral("CONTINUOUS = This is a Burn In test. It uses all the tests discribed above with no stopping."),
    });
}

void showHelpInfo(DialogService &dialogs)
{
    // The last two texts have no empty entry between them, since the second goes on about the
    // note: it starts a new line without a blank one above it.
    showHelpMessage(dialogs, QStringLiteral("Help Info"), {
        QStringLiteral("SYSTEM INFO = Gives you technical information about your computer."),
        QString(),
        QStringLiteral("CURRENT COMPUTER FORM = Shows you the information of a computer that you tested with TKW-Benchmark (or a loaded one from disk)."),
        QString(),
        QStringLiteral("REFERENCE COMPUTER FORM = Shows you the information about the reference computer."),
        QString(),
        QStringLiteral("ADD NOTE TO COMPUTER FORM = This allows you to add extra information to the current computer form. At least a name for the tested computer must be input."),
        QStringLiteral("This information will be saved on disk together with the benchmark results. Ones it is saved it can not be changed."),
    });
}

void showHelpOptions(DialogService &dialogs)
{
    // An explanation is one entry however long it is, so no carriage return falls inside it; six
    // options and five empty entries make 11 lines.
    showHelpMessage(dialogs, QStringLiteral("Help Options"), {
        QStringLiteral("OTHER TESTDRIVE = Select the drive from wich you want a bencmark made. This can be ANY drive! Like: diskdrives, harddisk, ramdrives and also CDROM-drive!"),
        QString(),
        QStringLiteral("SCREENCOLOR = Change the background color of the screen."),
        QString(),
        QStringLiteral("VERTICAL GRAPH = Shows the benchmark graph vertical (default)."),
        QString(),
        QStringLiteral("HORIZONTAL BLOKGRAFIEK = Shows the benchmark graph as a horizontal graph."),
        QString(),
        QStringLiteral("SAVE SETUP = Save all current changes you have made, like: type of graph, screen color, reference computer..."),
        QString(),
        QStringLiteral("SHOW CURRENT SETUP = Shows you the current setup of the program."),
    });
}

void showHelpKeyboard(DialogService &dialogs)
{
    // Empty entries separate groups here, not single lines: the heading, the screen and function
    // keys, the test keys and the drive key. Nothing in this function binds a key, so a changed
    // shortcut needs its line changed as well.
    showHelpMessage(dialogs, QStringLiteral("Help Keyboard"), {
        QStringLiteral("Keyboard active keys:"),
        QString(),
        QStringLiteral("ALT PRNTSCREEN = To copy the screen to the Windows ClipBoard."),
        QStringLiteral("F1 = A call for help..."),
        QStringLiteral("F5 = Shows you the form of the current computer."),
        QStringLiteral("F6 = Shows you the form of the reference computer."),
        QString(),
        QStringLiteral("CTRL A = Run all benchmarks (global test)."),
        QStringLiteral("CTRL C = Run only the CPU-test."),
        QStringLiteral("CTRL D = Run only the DISK-test."),
        QStringLiteral("CTRL V = Run only the VIDEO-test."),
        QString(),
        QStringLiteral("CTRL O = Change the drive to test."),
    });
}

void showHelpWhatIs(DialogService &dialogs)
{
    // The one empty entry parts the explanation of the three tests from the remarks on the
    // results. The rating of 300 and the version 3.0 are plain text, not computed, so a change to
    // the scoring needs a matching edit here.
    showHelpMessage(dialogs, QStringLiteral("Help What is a Benchmark?"), {
        QStringLiteral("A benchmark is a indication of speed. It shows you how fast your computer is by testing different parts of your hardware:"),
        QStringLiteral("CPU = This will test the speed of your processor, coprocessor and memory-access."),
        QStringLiteral("DISK = Tests the speed of wich Windows can read/write 0.512kb-, 2kb and 20kb block's to the selected drive. Diskcaches or fragmented harddisks will influence the performance."),
        QStringLiteral("VIDEO = Tests the speed of your graphical card. This will give you a idea of how good your video-hardware and the Window video-drivers are!"),
        QString(),
        QStringLiteral("TKW Benchmark 3.0 will test these in the Windows environment. High benchmark numbers means a fast computer."),
        QStringLiteral("The benchmark of a standard 486DX 33mhz will give a rating of 300 on all tests (cpu,video,disk)."),
        QStringLiteral("Note: TKW-Benchmark 3.0 is not compatible with it's previous versions."),
        QStringLiteral("DO NOT MOVE THE MOUSE DURING THE BENCHMARK TEST! If you do, the benchmark results will not be accurate."),
    });
}

void showHowToUseHelp(DialogService &dialogs)
{
    // Two entries give one carriage return and no blank line. The text names F1 and the Help menu,
    // so it has to be kept in step with both.
    showHelpMessage(dialogs, QStringLiteral("How to use Help"), {
        QStringLiteral("Help is always one key away: press F1 (Help, Index) and choose a topic in the help window."),
        QStringLiteral("The Help menu also explains the keyboard and what a benchmark is."),
    });
}
// clang-format on
