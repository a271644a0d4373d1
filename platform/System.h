// The run-time pieces the game uses: the random generator and the sleep.
#pragma once

// Reseeds the random generator from the clock.
void Randomize();
// A uniform draw from 0 .. Range - 1; Range must be at least 1.
int Random(int Range);
// Sleeps for Milliseconds without handling any event; 0 or less returns at once.
void Sleep(int Milliseconds);
