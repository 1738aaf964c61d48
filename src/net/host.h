// host: the host's seat for one joining player. Owns the port's peers (a second player is
// refused, as is a game of another network version), the seat (the seat empties when no packet
// came for 3 seconds, and the computer takes the right bomb until a player sits again at the
// start of a round), the joining player's held actions steering the right bomb, the host's own
// keys kept off that bomb, the cues heard, and the round and the world sent every tick; while no
// player is let in, it answers the games on the local network that look for one (lan.h). What
// the window's title says about it is the host's too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/command.h"
#include "input/input.h"

// What the seat needs of the screens above it, handed down once at start-up: whether the game
// is in play (not on the title, paused or showing the winner), and the screens' own taker of
// presses, which gets every press the other machine does not.
void setHostScreens(bool (*playOn)());

// Opens the host's port, for the player, one coming back while the old link times out, and one
// to refuse; returns why it cannot, or nothing. The right bomb is the other player's, the left
// one this machine's player's (or the computer's with no players, -p 0). The match is played to
// `goal` points (0: without end), which the player learns when let in.
std::string hostOpens(int goal);
// The host takes the presses that belong to the other machine and hears the cues it sends on.
void hostPlays();
// Reads what came: players arriving (the first starts the match), their inputs, players gone.
void hostPumps();
// The first player came: the game runs.
bool hostStarted();
// While hosting, the joined player's command for the next tick of the right bomb: the walk and
// turn its inputs hold and the use presses that came in play since the last (a few at most); an
// empty one while no player is seated. Nothing when this game does not host.
std::optional<PlayerCommand> hostPlayerCommand();
// A press that belongs to the other machine: while hosting, the right player's walks, turns and
// use, which the joined player's own keys do.
bool hostTakesPress(int player, Action action);
// After the tick: counts the camera resets that its camera steps took, which every update
// carries.
void hostCountsCameraResets();
// The cues the game started this pass (its events): they go to the player with the next send.
void hostHearsCues(const std::vector<const char*>& cues);
// A waiting player sits down at a new round; the round when it changed, the cues heard and, at
// most every 15 ms, the world go to the player.
void hostSends();
// While the host's port is open and its first player has not come: every address this machine
// can be joined at, as HOST:PORT; empty otherwise.
std::vector<std::string> hostWaitingAddresses();
// What the window's title says after "Kablor" (waiting for a player, the player gone); empty
// when there is nothing to say.
std::string hostStatus();
// The match was won and its winner shown: the player is let go with that word.
void hostEndsMatch();
// Forgets the seat, as before any port was opened.
void forgetHost();
