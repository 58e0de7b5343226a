#pragma once

struct AppContext;

// The start-up sequence of every run: the directories, the read-only device, the setup
// file and its reference, the defaults of what the setup left unset, and the benchmark
// file the command line names.
void startUp(AppContext &context);
