// sound: the sound output, and the cues' volume. Owns the audio device, the loaded cues and the
// player programs started. The cues are loaded once and mixed in the game's own process
// (SDL_mixer), several at once; a cue only hands the cue to the sound thread and never waits for
// it. Where no audio device opens, a cue starts the sound-file player as a child process that the
// game never waits for (finished players are reaped each tick), and without a player the game is
// silent. The game starts cues through base/cue.h, whose output this is from the moment it is
// started or given a player; tests can put a recorder there instead.
#pragma once

#include <string>

#include "base/cue.h"

// Where the cues go: mixed in the game's process, to a player program, or nowhere.
enum class SoundOutput { Mixer, Player, Silent };

// Takes the cues from now on, opens the audio device and loads the cues from the data folders.
// Where no device opens, the
// player is chosen instead (choosePlayer); where there is none either, cues are silent and one
// line on standard error says why.
SoundOutput startSound();

// Closes the audio device and lets go of the cues (cues then go to the player, if one is set).
void stopSound();

// The volume of the cues in percent (0 to 100) and the mute switch. Mixed cues follow them at
// once; a player is not started while muted or at 0.
constexpr int VOLUME_STEP = 10;
void setSoundVolume(int percent);
int soundVolume();
// Moves the volume by `steps` steps of VOLUME_STEP (negative lowers it) and unmutes.
void changeSoundVolume(int steps);
void setSoundMuted(bool on);
bool soundMuted();

// Chooses the player once: the workstation's player where it exists, else the first stand-in on
// PATH. Returns the chosen program, or an empty string when there is none (cues are silent).
std::string choosePlayer();

// Uses `program` as the player from now on (an empty string makes every cue silent); the cues
// come here from then on.
void setPlayer(const std::string& program);

// Reaps every finished player without blocking.
void reapPlayers();

// Where a data file is found: the working directory first, then the game's data folder (the
// installed one, or the source tree's when run from a build). A name found nowhere comes back
// unchanged.
std::string findDataFile(const char* name);

// Plays the quit jingle "ltt.aiff" and waits for it at most `maxMillis` (not at all while
// muted); the audio device is closed afterwards.
void playQuitSound(int maxMillis);
