// sound: sound cues. A cue starts the sound-file player as a child process that the game never
// waits for; finished players are reaped each tick. Tests can put a recorder in place of the
// player to see which cues were started, in order.
#pragma once

#include <functional>
#include <string>

// Plays the named cue ("ka-boom.aiff", "fuse.aiff", "match.aiff") without waiting.
void playAIFFFile(const char* fileName);

// Routes every cue to `sink` instead of the player; an empty function restores the player.
void setCueSink(std::function<void(const char*)> sink);

// Chooses the player once: the workstation's player where it exists, else the first stand-in on
// PATH. Returns the chosen program, or an empty string when there is none (cues are silent).
std::string choosePlayer();

// Uses `program` as the player from now on (an empty string makes every cue silent).
void setPlayer(const std::string& program);

// Reaps every finished player without blocking.
void reapPlayers();

// Where a data file is found: the working directory first, then the game's data folder (the
// installed one, or the source tree's when run from a build). A name found nowhere comes back
// unchanged.
std::string findDataFile(const char* name);

// Plays the quit jingle "ltt.aiff" and waits for it at most `maxMillis`.
void playQuitSound(int maxMillis);
