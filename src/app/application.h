#pragma once

// Builds and runs the application from the process's arguments.
int runApplication(int argc, char *argv[]);
