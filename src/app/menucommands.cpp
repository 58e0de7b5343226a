/*
 * Ties each command to a menu item by the item's name and can check those names against menuMap().
 * The commands have different signatures, so small templates and functions adapt them to the one
 * MenuCommand shape, taking what they need from the MenuHost passed in. menuCommands() holds the
 * pairs; menuWiringFaults() compares them with the menu in both directions and returns the
 * mismatches as text.
 */
#include "menucommands.h"

#include "app/menumap.h"
#include "bench/testruns.h"
#include "core/appcontext.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "help/helpmessages.h"
#include "help/helpwindow.h"
#include "output/bitmapoutput.h"
#include "output/printbenchmark.h"
#include "platform/dialogservice.h"
#include "records/filecommands.h"
#include "records/infocommands.h"
#include "records/setupfile.h"
#include "sysinfo/systeminfowindow.h"
#include "tools/toolwindows.h"

#include <QSet>

namespace {
// The command is a template argument, so each use is a plain function without captured state,
// which a MenuCommand pointer can hold.
template <void (*Command)(AppContext &)> void inContext(MenuHost &window)
{
    Command(window.context());
}

// Index is the number in brackets in the item's name: MNU_Benchselectie(3) passes 3. The numbers 1
// and 5 are missing from the list because those rows are separators.
template <int Index> void runSelection(MenuHost &window)
{
    runTestSelection(window.context(), Index);
}

void showHowToUseHelp(MenuHost &window)
{
    window.context().platform.dialogs.message(
        QStringLiteral("Help is always one key away: press F1 (Help, Index) and choose a "
                       "topic in the help window.\rThe Help menu also explains the keyboard "
                       "and what a benchmark is."),
        MsgIcon::Information, QStringLiteral("How to use Help"));
}

void showHelpKeyboardBox(MenuHost &window)
{
    showHelpKeyboard(window.context().platform.dialogs);
}

void showHelpWhatIsBox(MenuHost &window)
{
    showHelpWhatIs(window.context().platform.dialogs);
}
} // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference. The names must match those in menuMap() exactly, case and brackets included.
const QList<MenuCommandEntry> &menuCommands()
{
    static const QList<MenuCommandEntry> commands = {
        {"MNU_File_Open", inContext<loadCurrentCommand>},
        {"MNU_File_Ref", inContext<loadReferenceCommand>},
        {"MNU_File_Save", inContext<saveCommand>},
        {"MNU_File_BMP", inContext<saveAsBitmap>},
        {"MNU_File_Link", inContext<copyToClipboard>},
        {"MNU_File_Print", inContext<printBenchmark>},
        {"MNU_File_Exit", [](MenuHost &window) { window.exitProgram(); }},
        {"MNU_Benchselectie(0)", runSelection<0>},
        {"MNU_Benchselectie(2)", runSelection<2>},
        {"MNU_Benchselectie(3)", runSelection<3>},
        {"MNU_Benchselectie(4)", runSelection<4>},
        {"MNU_Benchselectie(6)", runSelection<6>},
        {"MNU_Info_Win", inContext<showSystemInfo>},
        {"MNU_Info_Huidig", inContext<showCurrentForm>},
        {"MNU_Info_Referentie", inContext<showReferenceForm>},
        {"MNU_Info_Invoer", inContext<addNoteToComputerForm>},
        {"MNU_Opties_AndereDrive", inContext<chooseTestDrive>},
        {"MNU_Opties_KleurScherm", inContext<chooseScreenColour>},
        {"MNU_Opties_Blokgrafiek", [](MenuHost &window) { window.setGraphType(2); }},
        {"MNU_Opties_Lijngrafiek", [](MenuHost &window) { window.setGraphType(3); }},
        {"MNU_Opties_Verhoudingsgrafiek", [](MenuHost &window) { window.setGraphType(4); }},
        {"MNU_Opties_Bekijkinst", inContext<showSetup>},
        {"MNU_Opties_BewaarInst", inContext<saveSetup>},
        {"Config_Sys", inContext<viewConfigSys>},
        {"Autoexec_Bat", inContext<viewAutoexecBat>},
        {"systemini", inContext<viewSystemIni>},
        {"winini", inContext<viewWinIni>},
        {"sounds", inContext<showSoundTest>},
        {"monitor", inContext<showMonitorTest>},
        {"colortest", inContext<showColourTest>},
        {"MNU_Help_Index", inContext<showHelpIndex>},
        {"MNU_Help_Keyboard(2)", showHelpKeyboardBox},
        {"MNU_Help_Windows", showHowToUseHelp},
        {"MNU_Help_Inter", showHelpWhatIsBox},
    };
    return commands;
}

QStringList menuWiringFaults()
{
    // Titles and separators are left out, so a command wired to one of them is reported as being
    // for no menu item.
    QSet<QString> items;
    for (const MenuEntry &entry : menuMap()) {
        if (!entry.isTitle && entry.caption != QLatin1String("-"))
            items.insert(entry.name);
    }
    QStringList faults;
    QSet<QString> wired;
    for (const MenuCommandEntry &entry : menuCommands()) {
        const QString name = QString::fromLatin1(entry.name);
        if (!items.contains(name))
            faults << QStringLiteral("a command for %1, which is no menu item").arg(name);
        // The name is added after this test, so the first entry for it passes and each later one
        // is a fault: three entries give two faults.
        if (wired.contains(name))
            faults << QStringLiteral("two commands for %1").arg(name);
        wired.insert(name);
    }
    // Walks the menu again instead of the set, since a QSet has no fixed order and the faults
    // should come in menu order.
    for (const MenuEntry &entry : menuMap()) {
        if (items.contains(entry.name) && !wired.contains(entry.name))
            faults << QStringLiteral("no command for the menu item %1").arg(entry.name);
    }
    return faults;
}
