#pragma once

// Ends the event loop cleanly when the session asks the program to terminate (SIGTERM,
// SIGINT, SIGHUP), as closing the main window would.
void quitOnTerminationSignals();
