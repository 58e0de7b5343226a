#pragma once

class TKWBench;

// Counts, for six seconds, passes of text, a filled box, a background change and a clear
// on the visible test window; twice the passes is the video score of the current set.
void videoTest(TKWBench &app);
