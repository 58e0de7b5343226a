#pragma once

class DrawingSurface;
class Random;
class TKWBench;

// One pass of the video test: text, a filled box in a random colour, a synchronous
// repaint, a random background, a clear and a second synchronous repaint.
void videoPass(DrawingSurface &window, Random &random);

// Counts, for six seconds, passes of text, a filled box, a background change and a clear
// on the visible test window; twice the passes is the video score of the current set.
void videoTest(TKWBench &app);
