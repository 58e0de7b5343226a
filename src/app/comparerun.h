#pragma once

struct CommandLine;
struct Platform;
struct ScriptedOutput;

// Loads the sets of a --compare command line, the first the base, and writes each set's
// multiples of the base as a table, JSON, CSV or Markdown, or exports them to a file;
// returns the exit status (0 fine, 1 a set did not load or the export failed).
int runCompare(const CommandLine &command, Platform &platform, ScriptedOutput &output);
