#pragma once

struct CommandLine;
struct Platform;
struct ScriptedOutput;

// Loads the two benchmark files of a --compare command line, A as the reference and B
// as the current computer, and writes their scores side by side with B ÷ A for each, as
// a table or JSON; returns the exit status (0 fine, 1 a file did not load).
int runCompare(const CommandLine &command, Platform &platform, ScriptedOutput &output);
