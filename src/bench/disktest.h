#pragma once

class TKWBench;

// Measures testDrive: timed cycles of scratch files on a writable drive, or a timed
// scan of the directory tree when it is the read-only device found at start.
void diskTest(TKWBench &app);
