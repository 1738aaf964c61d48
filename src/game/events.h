// events: what the game did that the world outside it hears of, in the order it happened: the
// sound cues the game started, by their file names, kept in the world until handed out. The
// tick hands them out (game/tick.h); the program plays the cues (base/cue.h), which also lets a
// host send them on; a test takes them to see what happened. The game itself plays no sound.
#pragma once

#include <cstddef>
#include <vector>

#include "game/world.h"

// A cue the game starts: kept until the events are taken (at most MAX_PENDING_CUES; more before
// anyone takes them are dropped).
void emitCue(const char* fileName);
constexpr std::size_t MAX_PENDING_CUES = 64;

// The events since the last call, in order; none are kept.
GameEvents takeEvents();
