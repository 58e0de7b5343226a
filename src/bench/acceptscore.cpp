#include "acceptscore.h"

bool acceptScore(double &stored, double newScore)
{
    // Compared step by step rather than by distance: a non-integral stored score (one
    // loaded from a file) never matches a whole new score and is always replaced.
    for (int k = 0; k <= 10; ++k) {
        if (stored - 5 + k == newScore)
            return false;
    }
    stored = newScore;
    return true;
}
