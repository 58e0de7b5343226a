#pragma once

#include "core/windowparts.h"

#include <QtGlobal>

class DrawingSurface;
class Random;
struct AppContext;

// One pass of the video test: text, a filled box in a random colour, a synchronous
// repaint, a random background, a clear and a second synchronous repaint.
void videoPass(DrawingSurface &window, Random &random);

// The video test's passes on the test window, each counted once the window system has
// confirmed that the window stayed on the screen while it was drawn. Every 16th pass
// looks, since a look costs a good part of a pass; the passes since the last look are
// all dropped when the window left the screen in between.
class VideoPasses
{
public:
    explicit VideoPasses(TestSurface &testVideo) : m_testVideo(testVideo) {}
    void run(Random &random);
    // Looks a last time and gives the passes that reached the screen.
    qint64 settle();

private:
    TestSurface &m_testVideo;
    qint64 m_confirmed = 0;
    int m_unconfirmed = 0;
};

// Counts, for six seconds, passes of text, a filled box, a background change and a clear
// on the visible test window; twice the passes is the video score of the current set.
void videoTest(AppContext &context);
