/*
 * Holds the whole menu bar as one constant table and checks such tables for mistakes. Each item
 * carries a plain function taking the MenuHost, and small templates adapt commands that want only
 * the context, the dialogs or a fixed number to that form. The window looks an item up by its name
 * and calls its command with itself as the host, so a new item needs just a row here and a
 * function to call. The compiler does not catch a missing command or a repeated name;
 * menuTableFaults does.
 */
#include "menutable.h"

#include "app/machinecheck.h"
#include "bench/testruns.h"
#include "compare/comparecommands.h"
#include "core/appcontext.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "help/helpcommands.h"
#include "help/helpmessages.h"
#include "history/historycommands.h"
#include "output/bitmapoutput.h"
#include "output/printbenchmark.h"
#include "records/filecommands.h"
#include "records/infocommands.h"
#include "records/setupfile.h"
#include "sysinfo/systeminfocommands.h"
#include "tools/toolcommands.h"

#include <QSet>

namespace {
// The command is a template argument, so each use yields a function of its own that fits the plain
// pointer MenuCommand and can stand in a constexpr table; a lambda with captures could not. The
// parameter's type also picks the overload that takes just an AppContext.
template <void (*Command)(AppContext &)> void inContext(MenuHost &window)
{
    Command(window.context());
}

// Index is the number in the names "MNU_Benchselectie(n)". Separators take up 1 and 5, so the
// indexes in use are 0, 2, 3, 4 and 6; moving a row must not renumber them.
template <int Index> void runSelection(MenuHost &window)
{
    runTestSelection(window.context(), Index);
}

// Goes through the window and not just the context, because a new graph type must also be marked
// in the menu and the results redrawn, which MainWindowCore::setGraphType does.
template <int GraphType> void showGraph(MenuHost &window)
{
    window.setGraphType(GraphType);
}

void exitProgram(MenuHost &window)
{
    window.exitProgram();
}

// For commands that need no more than the dialog service, such as the help messages.
template <void (*Command)(DialogService &)> void inDialogs(MenuHost &window)
{
    Command(window.context().platform.dialogs);
}

// A combined value of 0 is what MenuRow::hasShortcut takes for no shortcut.
constexpr QKeyCombination NoKey = QKeyCombination::fromCombined(0);

constexpr MenuRow title(const char *caption, const char *name)
{
    return {MenuRow::Title, caption, name, NoKey, false, false, nullptr};
}

// A separator needs a name of its own too, because menuTableFaults compares the names of all rows,
// whatever their kind.
constexpr MenuRow separator(const char *name)
{
    return {MenuRow::Separator, "-", name, NoKey, false, false, nullptr};
}

// A null command compiles here and shows up only in menuTableFaults.
constexpr MenuRow item(const char *caption, const char *name, MenuCommand command,
                       QKeyCombination shortcut = NoKey)
{
    return {MenuRow::Item, caption, name, shortcut, false, false, command};
}

// An item of a group of which one is checked at a time.
constexpr MenuRow checkItem(const char *caption, const char *name, bool checked,
                            MenuCommand command)
{
    return {MenuRow::Item, caption, name, NoKey, true, checked, command};
}

// An item with a check mark of its own, turned on and off by choosing it.
constexpr MenuRow toggleItem(const char *caption, const char *name, bool checked,
                             MenuCommand command)
{
    // This gives the same fields as checkItem: the row does not record whether an item belongs to
    // a group, so code that builds the menu cannot tell the two kinds apart from the row alone.
    return {MenuRow::Item, caption, name, NoKey, true, checked, command};
}

// A title opens a menu, and the rows after it belong to that menu until the next title, so the
// order decides where an item appears. The names are looked up as strings, for instance by
// MainWindowCore::choose, which ends the program on an unknown one; renaming a row means changing
// its users as well. In the graph group exactly one item starts out checked, the one for type 2.
constexpr MenuRow Rows[] = {
    title("&File", "MNU_FileMenu"),
    item("&Load...", "MNU_File_Open", inContext<loadCurrentCommand>),
    item("Load &Reference...", "MNU_File_Ref", inContext<loadReferenceCommand>),
    item("&Save...", "MNU_File_Save", inContext<saveCommand>),
    separator("MNU_Separator1"),
    item("Save as B&MP...", "MNU_File_BMP", inContext<saveAsBitmap>),
    item("E&xport...", "MNU_File_Export", inContext<exportComparison>),
    separator("MNU_Separator10"),
    item("&Copy to Clipboard", "MNU_File_Link", inContext<copyToClipboard>),
    separator("MNU_Separator2"),
    item("&Print Benchmark", "MNU_File_Print", inContext<printBenchmark>),
    separator("MNU_Separator3"),
    item("&Exit", "MNU_File_Exit", exitProgram),

    title("&Run Benchmark", "MNU_Bench"),
    item("&All", "MNU_Benchselectie(0)", runSelection<0>, Qt::CTRL | Qt::Key_A),
    separator("MNU_Benchselectie(1)"),
    item("Only &CPU", "MNU_Benchselectie(2)", runSelection<2>, Qt::CTRL | Qt::Key_C),
    item("Only &Diskdrive", "MNU_Benchselectie(3)", runSelection<3>, Qt::CTRL | Qt::Key_D),
    item("Only &Video", "MNU_Benchselectie(4)", runSelection<4>, Qt::CTRL | Qt::Key_V),
    separator("MNU_Benchselectie(5)"),
    item("Con&tinuous...", "MNU_Benchselectie(6)", runSelection<6>),
    separator("MNU_Bench_Separator"),
    item("Check &Machine...", "MNU_Bench_Check", inContext<showMachineCheck>),

    title("&Info", "MNU_Info"),
    item("&System Info", "MNU_Info_Win", inContext<showSystemInfo>),
    separator("niks"),
    item("&Current Computer Form", "MNU_Info_Huidig", inContext<showCurrentForm>,
         QKeyCombination(Qt::Key_F5)),
    item("&Reference Computer Form", "MNU_Info_Referentie", inContext<showReferenceForm>,
         QKeyCombination(Qt::Key_F6)),
    separator("MNU_Separator4"),
    item("&Add Note to Computer Form...", "MNU_Info_Invoer", inContext<addNoteToComputerForm>),
    separator("MNU_Separator11"),
    item("Run &History...", "MNU_Info_History", inContext<showRunHistory>, Qt::CTRL | Qt::Key_H),
    item("Compare Co&mputers...", "MNU_Info_Compare", inContext<showCompareComputers>),

    title("&Options", "MNU_Opties"),
    item("&Other TestDrive...", "MNU_Opties_AndereDrive", inContext<chooseTestDrive>,
         Qt::CTRL | Qt::Key_O),
    separator("MNU_Separator7"),
    item("&ScreenColor...", "MNU_Opties_KleurScherm", inContext<chooseScreenColour>),
    separator("MNU_Separator8"),
    checkItem("&Vertical Graph", "MNU_Opties_Blokgrafiek", true, showGraph<2>),
    checkItem("&Horizontale Graph", "MNU_Opties_Lijngrafiek", false, showGraph<3>),
    checkItem("&Relative Graph", "MNU_Opties_Verhoudingsgrafiek", false, showGraph<4>),
    separator("Menu_Separator9"),
    item("&Show current Setup", "MNU_Opties_Bekijkinst", inContext<showSetup>),
    item("&Save Setup...", "MNU_Opties_BewaarInst", inContext<saveSetup>),
    separator("MNU_Separator_Keep"),
    toggleItem("&Keep Run History", "MNU_Opties_History", true, inContext<toggleKeepHistory>),

    title("&View Configuration", "View_config"),
    item("&Config.sys", "Config_Sys", inContext<viewConfigSys>),
    item("&Autoexec.bat", "Autoexec_Bat", inContext<viewAutoexecBat>),
    item("&System.ini", "systemini", inContext<viewSystemIni>),
    item("&Win.ini", "winini", inContext<viewWinIni>),

    title("&Test", "mnubar(1)"),
    item("&Sounds", "sounds", inContext<showSoundTest>),
    item("&Monitor", "monitor", inContext<showMonitorTest>),
    item("&Color", "colortest", inContext<showColourTest>),

    title("&Help", "MNU_HelpMenu"),
    item("&Index", "MNU_Help_Index", inContext<showHelpIndex>, QKeyCombination(Qt::Key_F1)),
    item("&Keyboard", "MNU_Help_Keyboard(2)", inDialogs<showHelpKeyboard>),
    item("How to use &Help", "MNU_Help_Windows", inDialogs<showHowToUseHelp>),
    separator("MNU_Separator5"),
    item("&What is a Benchmark?", "MNU_Help_Inter", inDialogs<showHelpWhatIs>),
};
} // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it
// and the pointers in its rows.
std::span<const MenuRow> menuTable()
{
    return Rows;
}

// Takes the rows as an argument, so that tables other than the real one can be checked. One row
// can give several faults: an item "a" without a command, placed first, is reported both for the
// missing command and for coming before the first menu.
QStringList menuTableFaults(std::span<const MenuRow> rows)
{
    QStringList faults;
    QSet<QString> names;
    bool inMenu = false;
    for (const MenuRow &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        if (row.kind == MenuRow::Item && !row.command)
            faults << QStringLiteral("no command for the menu item %1").arg(name);
        if (row.kind != MenuRow::Item && row.command)
            faults << QStringLiteral("a command for %1, which is no menu item").arg(name);
        // The name is looked up before it is added below, or each row would clash with itself. A
        // name used three times gives two faults, one for each repeat.
        if (names.contains(name))
            faults << QStringLiteral("two rows named %1").arg(name);
        // The first title ends the stretch in which rows are reported as coming too early;
        // separators there count as well as items.
        if (row.kind == MenuRow::Title)
            inMenu = true;
        else if (!inMenu)
            faults << QStringLiteral("%1 comes before the first menu").arg(name);
        names.insert(name);
    }
    return faults;
}
