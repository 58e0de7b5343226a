/*
 * Holds the menu bar as one flat list that is built at the first call of menuMap() and then
 * shared. The helpers title() and item() fill in the rows, and a row's place in the list decides
 * which menu it belongs to. No commands are stored here; a row's name is the key by which they are
 * found.
 */
#include "menumap.h"

namespace {
// The fields are filled by position: caption, name, shortcut, isTitle, checked. The last two are
// both bool, so swapping them would still compile and turn a title into a checked item.
MenuEntry title(const char *caption, const char *name)
{
    return {QString::fromLatin1(caption), QString::fromLatin1(name), {}, true, false};
}

// Also makes the separators, whose caption is "-". Without a key the shortcut is an empty
// QKeySequence, which means none.
MenuEntry item(const char *caption, const char *name, QKeySequence key = {}, bool checked = false)
{
    return {QString::fromLatin1(caption), QString::fromLatin1(name), key, false, checked};
}
} // namespace

const QList<MenuEntry> &menuMap()
{
    // An item belongs to the nearest title above it, so moving a row past a title moves it to
    // another menu. In a caption, & marks the letter used with Alt: "Save as B&MP..." answers to
    // M. Of the three graph items just the vertical one starts out checked.
    static const QList<MenuEntry> map = {
        title("&File", "MNU_FileMenu"),
        item("&Load...", "MNU_File_Open"),
        item("Load &Reference...", "MNU_File_Ref"),
        item("&Save...", "MNU_File_Save"),
        item("-", "MNU_Separator1"),
        item("Save as B&MP...", "MNU_File_BMP"),
        item("-", "MNU_Separator10"),
        item("&Copy to Clipboard", "MNU_File_Link"),
        item("-", "MNU_Separator2"),
        item("&Print Benchmark", "MNU_File_Print"),
        item("-", "MNU_Separator3"),
        item("&Exit", "MNU_File_Exit"),
        title("&Run Benchmark", "MNU_Bench"),
        item("&All", "MNU_Benchselectie(0)", QKeySequence(Qt::CTRL | Qt::Key_A)),
        item("-", "MNU_Benchselectie(1)"),
        item("Only &CPU", "MNU_Benchselectie(2)", QKeySequence(Qt::CTRL | Qt::Key_C)),
        item("Only &Diskdrive", "MNU_Benchselectie(3)", QKeySequence(Qt::CTRL | Qt::Key_D)),
        item("Only &Video", "MNU_Benchselectie(4)", QKeySequence(Qt::CTRL | Qt::Key_V)),
        item("-", "MNU_Benchselectie(5)"),
        item("Con&tinuous...", "MNU_Benchselectie(6)"),
        title("&Info", "MNU_Info"),
        item("&System Info", "MNU_Info_Win"),
        item("-", "niks"),
        item("&Current Computer Form", "MNU_Info_Huidig", QKeySequence(Qt::Key_F5)),
        item("&Reference Computer Form", "MNU_Info_Referentie", QKeySequence(Qt::Key_F6)),
        item("-", "MNU_Separator4"),
        item("&Add Note to Computer Form...", "MNU_Info_Invoer"),
        title("&Options", "MNU_Opties"),
        item("&Other TestDrive...", "MNU_Opties_AndereDrive", QKeySequence(Qt::CTRL | Qt::Key_O)),
        item("-", "MNU_Separator7"),
        item("&ScreenColor...", "MNU_Opties_KleurScherm"),
        item("-", "MNU_Separator8"),
        item("&Vertical Graph", "MNU_Opties_Blokgrafiek", {}, true),
        item("&Horizontale Graph", "MNU_Opties_Lijngrafiek"),
        item("&Relative Graph", "MNU_Opties_Verhoudingsgrafiek"),
        item("-", "Menu_Separator9"),
        item("&Show current Setup", "MNU_Opties_Bekijkinst"),
        item("&Save Setup...", "MNU_Opties_BewaarInst"),
        title("&View Configuration", "View_config"),
        item("&Config.sys", "Config_Sys"),
        item("&Autoexec.bat", "Autoexec_Bat"),
        item("&System.ini", "systemini"),
        item("&Win.ini", "winini"),
        title("&Test", "mnubar(1)"),
        item("&Sounds", "sounds"),
        item("&Monitor", "monitor"),
        item("&Color", "colortest"),
        title("&Help", "MNU_HelpMenu"),
        item("&Index", "MNU_Help_Index", QKeySequence(Qt::Key_F1)),
        item("&Keyboard", "MNU_Help_Keyboard(2)"),
        item("How to use &Help", "MNU_Help_Windows"),
        item("-", "MNU_Separator5"),
        item("&What is a Benchmark?", "MNU_Help_Inter"),
    };
    return map;
}
