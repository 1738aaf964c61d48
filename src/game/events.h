// events: what the game did that the world outside it hears of, in the order it happened: the
// sound cues the game started (by their file names), the blasts, the pick-ups, the draws found
// and the rounds over, kept in the world until handed out. The
// tick hands them out (game/tick.h); the program plays the cues (base/cue.h), which also lets a
// host send them on; a test takes them to see what happened. The game itself plays no sound.
#pragma once

#include <cstddef>
#include <vector>

#include "game/world.h"

// A cue the game starts, a blast, a pick-up: each kept until the events are taken (at most
// MAX_PENDING_EVENTS of a kind; more before anyone takes them are dropped).
void emitCue(const char* fileName);
void emitBlast(const RoundBlast& blast);
void emitPickup(const Pickup& pickup);
// A round was found to be a draw; a round is over (the walls have sunk, the points are given and
// the next round is set up).
void emitDrawFound();
void emitRoundEnded();
constexpr std::size_t MAX_PENDING_EVENTS = 64;

// The events since the last call, in order; none are kept.
GameEvents takeEvents();
