#pragma once

#include <csignal>

namespace termination_detail {
extern volatile std::sig_atomic_t caughtSignal;
}

// Catches SIGTERM, SIGINT and SIGHUP from here on: call it first thing, before any window
// exists. HUP stays ignored when the process was started so (nohup); a signal that was
// blocked is let through. A caught signal ends the process 0.9 s later in any case, with
// the same status, should the orderly end not have come by then.
void catchTerminationSignals();

// Once the event loop runs: a caught signal ends every event loop, modal ones included,
// with terminationStatus(), and every later one at once. Closing windows would not do:
// the test window refuses to close.
void quitOnTerminationSignals();

// The signal that asked the program to end, 0 while none did. The tests' timing loops read
// it every pass, so it is one load.
inline int terminationSignal()
{
    return termination_detail::caughtSignal;
}

// The exit status of a program ended by that signal: 128 + its number.
inline int terminationStatus()
{
    return 128 + terminationSignal();
}

// Forgets a caught signal, and stops its 0.9 s, for a process that carries on after one
// (the test suites).
void forgetTerminationSignal();
