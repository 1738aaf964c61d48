// gamepad: game controllers, through SDL2's game-controller support alone (no SDL window, no SDL
// video; GLUT keeps the windows and the main loop). Owns starting SDL, the two player slots (the
// first controller connected drives the left bomb, the second the right one, any more wait for a
// free slot), plugging in and out during play, turning stick, D-pad and buttons into inputs of
// the table of player actions (input.h), the light bar in the player's colour and a short rumble
// when the player's bomb blows up. Without SDL the game plays as it does without controllers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/world.h"

// Starts SDL for game controllers only. Returns false, quietly, when SDL cannot start; the game
// then goes on without controllers. `initSdl` stands in for SDL_Init (tests).
bool startGamepads(int (*initSdl)(std::uint32_t flags) = nullptr);

// Lets every controller go and shuts SDL down again (the bombs stop as if each were let go).
void stopGamepads();

// Once per tick: handles every controller event since the previous pump (plugging in and out,
// sticks, buttons). Does nothing when SDL did not start.
void pumpGamepads();

// The pad of each bomb in `blasts` (the game's events: game/events.h) rumbles once.
void rumbleAtBlasts(const std::vector<RoundBlast>& blasts);

// Lights each connected pad in its player's colour again (the colours have changed).
void lightPads();

// The SDL joystick instance id of the controller that drives `player`, or -1.
int padOfPlayer(int player);

// How many connected controllers wait for a free slot.
int waitingPads();

// Sees each light-bar colour and rumble asked of a player's controller ("light", "rumble"), as
// well as asking SDL for it; an empty function stops watching.
void watchPadFeedback(std::function<void(const char* what, int player)> observer);
