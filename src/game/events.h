// events: what the game did that the world outside it hears of, in the order it happened. Owns
// the events not yet handed out: the sound cues the game started, by their file names. The
// tick hands them out (game/tick.h); the program plays the cues (base/cue.h), which also lets a
// host send them on; a test takes them to see what happened. The game itself plays no sound.
#pragma once

#include <cstddef>
#include <vector>

struct GameEvents {
    std::vector<const char*> cues;  // "ka-boom.aiff", "fuse.aiff", "match.aiff"
};

// A cue the game starts: kept until the events are taken (at most MAX_PENDING_CUES; more before
// anyone takes them are dropped).
void emitCue(const char* fileName);
constexpr std::size_t MAX_PENDING_CUES = 64;

// The events since the last call, in order; none are kept.
GameEvents takeEvents();
