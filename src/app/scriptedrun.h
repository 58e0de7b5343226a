#pragma once

#include <QString>

struct CommandLine;
struct Platform;

struct ScriptedOutput
{
    QString out;
    QString err;
};

// Runs the tests a command line asks for, without the main window; returns the exit
// status (0 fine, 1 a test or the save failed).
int runScripted(const CommandLine &command, Platform &platform, ScriptedOutput &output);
