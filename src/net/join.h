// join: the joining side of a game over the network. Owns the way to the host (reaching it at
// the settings' address, tried anew while it is not let in, the version handshake, a refusal or
// silence read as why it failed), the joining player's held actions and use presses sent to the
// host every pass, its own bomb walked at once and set right by the host (forecast.h), the
// round's items as the host numbers them, the updates of the world kept and shown a little behind
// the host, moved smoothly between updates, the host's cues played here, and why the game ended. It changes the world only through the round
// module's showWorld.
#pragma once

#include <string>

#include "input/input.h"

// Begins to reach the host at the settings' address; returns why it cannot, or nothing.
std::string joinerBegins();
// HOST:PORT as the settings give it.
std::string joinerAddress();
// The points that win the match, as the host said when it let this game in (0: without end).
int joinerGoal();

// How far the joining side has come in reaching the host.
enum class Reach { Waiting, Ready, Failed };
// Reads the host's answers: Ready once the host has let this game in and sent its round, Failed
// (with `fault` saying why) when it refuses (full, another version), sends a round this game
// cannot show, or is not done letting this game in within 10 seconds of the start (nothing
// answers, something answers but not as this game does, or no round comes). A try that has not
// got in after 3 seconds is begun anew. With `block` it waits until one of these; otherwise it
// reads what has come and says Waiting when that was not enough.
Reach joinerAwaits(std::string& fault, bool block);

// The joining side takes over the world: the host's round in place of its own, the presses that
// belong to the host sent there. Returns why it cannot (a round this game cannot show), or
// nothing.
std::string joinerPlays();
// The world shown is the host's (joinerPlays has run).
bool joinerShowsHostWorld();
// A press that the joining side handles itself once it plays: its use key counts a press for
// the host, and pausing belongs to the host.
bool joinerTakesPress(int player, Action action);
// How a pass of the joining side ended: still playing, or why the game ended: the host quit;
// nothing came from the host for NET_SILENCE_MILLIS while this game ran (or ENet gave the link
// up); or the host let this game go because it had heard nothing from it (this game was stopped,
// or the link lost everything it sent); or the match was won and the host has shown its winner.
enum class JoinEnd { Playing, HostQuit, HostSilent, LetGo, MatchOver };
// One pass, the game's clock having moved from `from` to `now`: reads what came, sends the held
// actions (every pass), walks the own bomb at once (forecast.h) and shows the rest of the world
// as the host had it a moment ago.
JoinEnd joinerPumps(int from, int now);
// This game quits: the host is told so.
void joinerQuits();
// This game has shown the match's winner and goes: the host, if still there, is told so.
void joinerEndsMatch();
// The round's items leave the world and are freed (the game ends: an item the host no longer
// has anywhere, a detonator set off, is held only here).
void joinerForgetsItems();
// Forgets the way to the host, as before it began.
void forgetJoiner();
