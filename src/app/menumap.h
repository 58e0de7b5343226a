#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// One row of the main window's menu bar, in order: a menu title, then its items.
struct MenuEntry
{
    QString caption; // "-" is a separator
    QString name;
    QKeySequence shortcut;
    bool isTitle = false;
    bool checked = false;
};

const QList<MenuEntry> &menuMap();
