// join: the joining side of a game over the network. Owns the way to the host (reaching it at
// the settings' address, the version handshake, a refusal or silence read as why it failed), the
// joining player's held actions and use presses sent to the host, the round's items as the host
// numbers them, the updates of the world kept and shown a little behind the host, moved smoothly
// between updates, and the host's cues played here. It changes the world only through the round
// module's showWorld.
#pragma once

#include <string>

#include "input/input.h"

// Begins to reach the host at the settings' address; returns why it cannot, or nothing.
std::string joinerBegins();
// HOST:PORT as the settings give it.
std::string joinerAddress();

// How far the joining side has come in reaching the host.
enum class Reach { Waiting, Ready, Failed };
// Reads the host's answers: Ready once the host has let this game in and sent its round, Failed
// (with `fault` saying why) when it refuses, goes away or nothing answers within 5 seconds of the
// start. With `block` it waits until one of these; otherwise it reads what has come and says
// Waiting when that was not enough.
Reach joinerAwaits(std::string& fault, bool block);

// The joining side takes over the world: the host's round in place of its own, the presses that
// belong to the host sent there.
void joinerPlays();
// The world shown is the host's (joinerPlays has run).
bool joinerShowsHostWorld();
// A press that the joining side handles itself once it plays: its use key counts a press for
// the host, and pausing belongs to the host.
bool joinerTakesPress(int player, Action action);
// One pass: reads what came, sends the held actions when they changed (or half a second passed),
// and shows the world as the host had it a moment ago. False when the host has left.
bool joinerPumps();
// The round's items leave the world and are freed (the game ends: an item the host no longer
// has anywhere, a detonator set off, is held only here).
void joinerForgetsItems();
// Forgets the way to the host, as before it began.
void forgetJoiner();
