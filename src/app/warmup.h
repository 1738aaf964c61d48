// warmup: start-up work that the first frames of a state would otherwise do in the middle of
// play: before the windows are shown, each window draws (and throws away) the states that a game
// meets only later, so that the GL driver prepares its code for them then, not at the first blast.
#pragma once

// Draws the game's states once into each window's back buffer without showing them; it changes
// nothing of the world and takes nothing from the game's random sequence (its explosion draws
// from a generator of its own). Call once, after init() has run for
// both windows and before the main loop; `setProjection` is the windows' reshape, which sets the
// projection that the first frame will have.
void warmUp(void (*setProjection)(int width, int height));
