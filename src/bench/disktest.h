#pragma once

class ScratchFile;
struct AppContext;

// One cycle of a phase (1 to 3) of the writable-drive test on the scratch file: create,
// write and close it, read its first value back (phases 1 and 2), delete it. Returns the
// first DOS error, 0 when every step succeeded. The file is made new (58 when the name is
// taken) and deleted whenever this cycle made it, also after a failed step.
int diskCycle(ScratchFile &scratch, int phase);

// Measures testDrive: timed cycles of scratch files on a writable drive, or a timed
// scan of the directory tree when it is the read-only device found at start.
void diskTest(AppContext &context);
