#pragma once

#include <QList>
#include <QStringList>

struct AppContext;

// What the menu's commands need of the window that carries the menu.
class MenuHost
{
public:
    virtual AppContext &context() = 0;
    virtual void setGraphType(int graphType) = 0;
    // Hides the window and ends the program.
    virtual void exitProgram() = 0;

protected:
    ~MenuHost() = default;
};

// What a menu item does when it is chosen.
using MenuCommand = void (*)(MenuHost &);

struct MenuCommandEntry
{
    const char *name; // the menu item's name in menuMap()
    MenuCommand command;
};

// Every menu item's command, the one place a handler is found.
const QList<MenuCommandEntry> &menuCommands();

// What is wrong between the menu and its commands: a command for an item the menu does
// not have, a menu item without a command, an item with two. Empty when they match.
QStringList menuWiringFaults();
