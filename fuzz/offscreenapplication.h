#pragma once

#include <QApplication>

// The one application object of a fuzz target whose readers need windows. It lives
// until the process ends and is never destroyed: Qt's caches stay reachable through it.
inline void startOffscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *application = new QApplication(argc, argv);
    (void)application;
}
