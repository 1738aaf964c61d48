// tick: one step of the game, run from the idle callback: the walls sink and rise between
// rounds, the computer steers, the bombs move, the walls hold them and their contacts act, and
// the bombs push each other apart.
#pragma once

// One game tick of `dt` milliseconds: walls and round change, computer steering, motion, walls
// and object contacts, bomb against bomb.
void gameTick(float dt);
