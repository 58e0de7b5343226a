#pragma once

struct CommandLine;
struct Platform;
struct ScriptedOutput;

// Loads the two benchmark files of a --compare command line and writes their computer
// names and scores side by side with the ratio of each; returns the exit status (0
// fine, 1 a file did not load).
int runCompare(const CommandLine &command, Platform &platform, ScriptedOutput &output);
