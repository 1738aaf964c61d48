// session: one game played from two machines (ENet over UDP), as the app drives it. Opens what
// the settings ask for (a host's port, or the way to a host), runs the network side's part of
// each pass of the main loop, and ends it: the link closes when the process ends, saying the
// score. The host's seat is host.h's, the joining side join.h's, the link link.h's, the world
// as messages snapshot.h's, the messages themselves wire.h's. Knows nothing of the windows or
// the screens: the app hands down what it needs (setNetScreens) and does the rest itself.
#pragma once

#include <string>
#include <vector>

#include "game/command.h"
#include "game/events.h"
#include "input/input.h"

// What the network side needs of the screens, handed down once at start-up: whether the game is
// in play (not on the title, paused or showing the winner).
void setNetScreens(bool (*playOn)());

// Whether a press belongs to the network side (the other machine's bomb on a host; the use key
// and the pause on a joining game); the app asks this before the screens.
bool networkTakesPress(int player, Action action);

// Opens what the settings ask for, before any window exists: the host opens its port, the
// joining side reaches the host, is let in and receives the round. Where that fails (the port is
// taken, nobody answers within 5 seconds, the game is full, the versions differ) one line says
// why and the game ends with status 1.
void startNetwork();

// Once the world and the screens exist: the host waits for its player, the joining side shows
// the round it was sent, and both take the presses that belong to the other machine. Nothing
// for a game on this machine alone.
void startNetworkPlay();

// A game over the network chosen on the title screen, the settings holding the choices (netRole;
// the address as joinHost and netPort): opens it without waiting. A host is open and plays at
// once; a joining game has begun to reach its host (joinNetworkGame says when it is let in).
// Returns why it cannot start, or nothing. A host plays the match to `goal` points (0: without
// end), and the joining game learns it when let in.
std::string beginNetworkGame(int goal = 0);
// A joining game has begun to reach its host and is not let in yet.
bool joiningHost();
// After beginNetworkGame: reads the host's answers. True once the host has let this game in and
// its round is shown (the joining side plays); false while waiting, or with `fault` saying why
// the game cannot be joined.
bool joinNetworkGame(std::string& fault);
// HOST:PORT that the joining side reaches.
std::string networkAddress();
// The points that win the match over the network (0: it plays on without end): the host's own
// choice, which the joining side learns when it is let in.
int networkGoal();
// The joining side: the host has said that the match is over, its winner shown (the link is
// closed; the game shows the winner for its time and then ends, see endNetworkMatch).
bool networkMatchOver();
// The match over the network was won and this machine has shown its winner: the other machine
// is told so and the link closes, the score said. A game joined with the command line's --join
// then ends with status 0; a host, or a game joined from the title screen, goes on (the caller
// brings the title screen back).
void endNetworkMatch();
// A game over the network that could not start: says `fault` and closes what was opened, so
// that a new one can begin. The settings' role is the caller's to put back.
void abandonNetworkGame(const std::string& fault);

// The status a joining game started by the command line ends with when the host stopped
// answering, or let it go because it heard nothing from it. (A host that quits: status 0.)
constexpr int NET_LOST_STATUS = 3;

// One pass of the main loop, the clock having moved from `from` to `now`. Returns true when the
// network side has played the pass itself, so the screens must not: always on the joining side
// once it shows the host's world (the host plays the game), and on the host while it waits for
// its first player. When the joining game ends (the host quit: status 0; it stopped answering,
// or let this game go: NET_LOST_STATUS), one line says why and the score, and a game joined
// with the command line's --join ends with that status; one joined from the title screen closes
// its link instead and `ended` says why, for the title screen, which comes back. When the host
// says that the match is over, the joining side stops reading (networkMatchOver) and the game
// ends once its winner has been shown (endNetworkMatch).
bool runNetwork(int from, int now, std::string& ended);

// The commands of this pass's tick, from this machine's keys and pads, with the right player's
// from the joined game while hosting.
TickCommands networkCommands(const TickCommands& local);

// After the tick, before anything is drawn: the host counts the camera resets that the tick's
// camera steps took, and takes the cues among the pass's `events` to send them on.
void networkAfterTick(const GameEvents& events);
// Then the host sends the world.
void networkSends();

// While a host waits for its first player: every address (HOST:PORT) this machine can be joined
// at; empty otherwise.
std::vector<std::string> waitingAddresses();

// What the window's title says after "Kablor" (the host waiting, the other player gone); empty
// when there is nothing to say.
std::string networkStatus();
