#pragma once

#include <QKeyCombination>
#include <QStringList>

#include <span>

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

// One row of the main window's menu bar, in order: a menu title, then its items and
// separators. Only an item has a command, and every item has one.
struct MenuRow
{
    enum Kind { Title, Item, Separator };

    Kind kind;
    const char *caption;
    const char *name; // the action's object name
    QKeyCombination shortcut;
    bool checkable;
    bool checked; // before the start-up sequence sets the marks
    MenuCommand command;

    bool hasShortcut() const { return shortcut.toCombined() != 0; }
};

// The menu bar, the one place its rows and their commands are written.
std::span<const MenuRow> menuTable();

// What is wrong with rows: an item without a command, a title or separator with one, a
// name given twice, an item before the first title. Empty when nothing is.
QStringList menuTableFaults(std::span<const MenuRow> rows);
