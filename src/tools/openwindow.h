#pragma once

#include <QWidget>

// A window of owner's that is up; one that was closed is only waiting
// to be destroyed and does not count.
template <class Window> Window *openWindow(QWidget &owner)
{
    for (Window *window : owner.findChildren<Window *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}
