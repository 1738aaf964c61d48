// clock: the game's one clock, in milliseconds since start-up. The game reads GLUT's elapsed
// time; tests put a clock of their own in its place.
#pragma once

#include <functional>

int gameClock();
void setGameClock(std::function<int()> clock);
