// cue: the program's one way to start a sound cue, and where cues go. Owns the output that the
// program installs (the sound output of audio/sound.h) and a sink that tests and tools put in the
// output's place to see which cues were started, in order, or to silence them. The game starts
// no cue itself: its cues come out of the tick as events (game/events.h) and are played here.
#pragma once

#include <functional>

// Starts the named cue ("ka-boom.aiff", "fuse.aiff", "match.aiff") without waiting: the sink
// takes it, or else the output plays it; with neither it is silent.
void playAIFFFile(const char* fileName);

// Where cues are played from now on (null: nowhere).
void setCueOutput(void (*output)(const char* fileName));


// Routes every cue to `sink` instead of the output; an empty function gives them back to it.
void setCueSink(std::function<void(const char*)> sink);

// When a sink is set: hands it `fileName` and returns true (a cue the output would play in a way
// of its own, the quit jingle, goes there too). False otherwise.
bool cueTakenBySink(const char* fileName);
