/*
 * Maps the window names of test rows to live windows, so that one data-driven test can go through
 * the program's windows. Some branches return a window the main window already holds, others
 * create a new one with the main window as parent, which deletes it in the end.
 */
#pragma once

#include "app/tkwbench.h"
#include "bench/test_video.h"
#include "compare/comparecomputers.h"
#include "dialogs/drivesel.h"
#include "dialogs/kleurset.h"
#include "help/help_frame.h"
#include "output/fileform.h"
#include "platform/testing/fakeplatform.h"
#include "records/computerform.h"
#include "records/invoer.h"
#include "sysinfo/frmmenus.h"
#include "tools/form1.h"
#include "tools/form2.h"
#include "tools/viewer.h"

#include <QString>

// A window of the program by its test row's name, made as its command makes it, owned
// by app; any other name gives the test window.
inline QWidget *programWindow(const QString &name, TKWBench &app, FakePlatform &fake)
{
    if (name == "TKWBench")
        return &app;
    if (name == "frmMenus")
        return &app.frmMenus();
    if (name == "CurrentForm")
        return &app.currentForm();
    if (name == "ReferenceForm")
        return &app.referenceForm();
    // Each call creates another Invoer; a test that asks twice gets two.
    if (name == "Invoer")
        return new Invoer(app.state(), app.currentForm(), &app);
    if (name == "FileForm")
        return &app.fileForm();
    if (name == "DriveSel")
        return new DriveSel(fake.fs, app.state().testDrive, app.state().readOnlyDrive, &app);
    if (name == "KleurSet")
        return new KleurSet(&app);
    if (name == "Viewer")
        return new Viewer(fake.platform(), &app);
    if (name == "Form1")
        return new Form1(fake.platform(), &app);
    // The two Form2 rows differ only in the first constructor argument, 0 here and 1 for the
    // colours.
    if (name == "Form2 grid")
        return new Form2(0, &app);
    if (name == "Form2 colours")
        return new Form2(1, &app);
    if (name == "Help_Frame")
        return new Help_Frame(fake.platform().dialogs, &app);
    if (name == "CompareComputers")
        return new CompareComputers(fake.platform(), app.state(), app.fileForm(), &app);
    // A misspelt name also ends here and raises no error.
    return &app.testVideo();
}
