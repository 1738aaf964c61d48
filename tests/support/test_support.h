// Test helpers shared by the logic and GL tests: a clock the test sets by hand and a recorder
// that stands in for the sound player.
#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/cue.h"
#include "game/events.h"

// The game's clock reads `now` while this lives.
struct TestClock {
    int now = 0;
    TestClock() { setGameClock([this] { return now; }); }
    ~TestClock() { setGameClock([] { return 0; }); }
};

// The cues the game has started since they were last taken, by name, in order (the tick hands
// them out too: this takes what a test's direct calls started).
inline std::vector<std::string> takenCues()
{
    std::vector<std::string> names;
    for (const char* cue : takeEvents().cues) names.emplace_back(cue);
    return names;
}

// Every cue played while this lives (base/cue.h) lands in `cues`, in order, instead of a player
// process.
struct CueRecorder {
    std::vector<std::string> cues;
    CueRecorder() { setCueSink([this](const char* name) { cues.emplace_back(name); }); }
    ~CueRecorder() { setCueSink([](const char*) {}); }
};
