#pragma once

#include <QWidget>

// Which window of a kind counts as there already: one that is up (a closed one is only
// waiting to be destroyed), or one that is loaded, shown or hidden.
enum class Counting { Shown, Loaded };

// owner's window of that kind, or null.
template <class Window> Window *findWindow(QWidget &owner, Counting counting)
{
    for (Window *window : owner.findChildren<Window *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (counting == Counting::Loaded || window->isVisible())
            return window;
    }
    return nullptr;
}

// owner's window of that kind, made by open() when there is none.
template <class Window, class Open> Window &findOrOpen(QWidget &owner, Counting counting, Open open)
{
    Window *window = findWindow<Window>(owner, counting);
    return window ? *window : *open();
}
