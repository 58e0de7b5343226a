#pragma once

#include "app/scriptedrun.h"

struct CommandLine;
struct Platform;

// --history [--json|--csv]: the kept runs, newest first.
int runHistoryList(const CommandLine &command, Platform &platform, ScriptedOutput &output);
// --history-import FILE.TKW...: each benchmark file kept as a run of one score each; a
// file that cannot be read is reported and nothing of it is kept (status 1).
int runHistoryImport(const CommandLine &command, Platform &platform, ScriptedOutput &output);
