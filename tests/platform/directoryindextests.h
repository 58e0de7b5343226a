#pragma once

// The directory index's tests, run by the platform test executable after its own.
int runDirectoryIndexTests(int argc, char *argv[]);
