/*
 * Ties the records commands to their menu items: a table pairs each item's name with its function,
 * and one loop connects them all, so a new command needs just a new row.
 */
#include "app/commandwiring.h"

#include "app/tkwbench.h"
#include "records/filecommands.h"
#include "records/infocommands.h"
#include "records/setupfile.h"

#include <QAction>

void connectRecordsCommands(TKWBench &app)
{
    const std::pair<const char *, void (*)(TKWBench &)> commands[] = {
        {"MNU_File_Open", loadCurrentCommand},
        {"MNU_File_Ref", loadReferenceCommand},
        {"MNU_File_Save", saveCommand},
        {"MNU_Info_Huidig", showCurrentForm},
        {"MNU_Info_Referentie", showReferenceForm},
        {"MNU_Info_Invoer", addNoteToComputerForm},
        {"MNU_Opties_Bekijkinst", showSetup},
        {"MNU_Opties_BewaarInst", saveSetup},
    };
    for (const auto &entry : commands) {
        // Copied into the lambda because the table is gone when the menu item is triggered.
        const auto command = entry.second;
        QObject::connect(app.menuItem(QString::fromLatin1(entry.first)), &QAction::triggered,
                         &app, [&app, command] { command(app); });
    }
}
