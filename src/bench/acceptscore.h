#pragma once

// The acceptance rule every test applies to its own score: a new score within 5 of
// the stored one leaves it as it is, so repeated runs do not make the bars jitter.
// Returns true when newScore was stored.
bool acceptScore(double &stored, double newScore);
