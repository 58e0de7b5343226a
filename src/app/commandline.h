#pragma once

#include <QString>
#include <QStringList>

// What the process's arguments ask for: the window (with an optional benchmark file
// to show), a scripted run of tests, a comparison of two to eight sets, help and
// version texts, or a check of whether the machine is ready for a run.
struct CommandLine
{
    enum class Mode { Window, Run, Compare, Check, History, HistoryImport, Help, Version, Error };

    Mode mode = Mode::Window;
    QString file;            // Window: the command-line text, a benchmark file name
    QString tests;           // Run: "all", "cpu", "disk" or "video"
    QString drive;           // Run: "X:" for this run only, empty for the setup's drive
    int repeat = 1;          // Run: times each test runs
    bool repeatAuto = false; // Run: each test runs until its scores settle
    int warmup = 0;          // Run: discarded runs of each test before the counted ones
    QString save;            // Run: benchmark file to write, a name without drive or folder
    QStringList files;       // Compare: the sets as named, the first the base
                             // HistoryImport: the files as given
    int sortGroup = -1;      // Compare: the group that orders the columns, -1 none
    QString exportFile;      // Compare: the host file to export to, by its extension
    bool json = false;
    bool csv = false;       // Compare, History
    bool markdown = false;  // Compare
    bool noHistory = false; // Run: keep nothing of this run
    QString historyDb;      // a shared history's address, read without fault; empty for none
    QString error;          // Error: the one line to show
};

CommandLine parseCommandLine(const QStringList &arguments);
QString commandLineUsage();
// The --version text in the GNU form: name and version, copyright, licence.
QString commandLineVersion();
