// netgame: the app's side of a game over the network, what the network side (net/session.h) may
// not reach itself: the screens' hooks handed down at start-up, a game over the network started
// from the title screen (the title screen saying why it could not start, or that a game is being
// joined, and leaving for play once it has), the games on the local network listed on the title
// screen while "Join a game" is chosen, a match over the network played to the host's goal with
// its winner shown on both machines before each goes back to its title screen, and each machine
// showing its own player's view alone.
#pragma once

#include "game/events.h"

// After the screens have started: hands the network side what it needs of them, then starts the
// network play the command line chose, or gives the title screen its way to start one.
void startNetGame();

// One pass of the main loop, the clock having moved from `from` to `now`: on the title screen
// with "Join a game" chosen, the games on the local network are looked for; a game being joined
// from the title screen leaves it once the host has let it in (or the title says why not), then
// the network side's pass; when such a game ends, the title screen comes back and says why. A
// joining game shows the winner when its host's match is won and, the winner shown, goes back to
// its title screen (or, joined with --join, ends with status 0). Returns true when the network
// side has played the pass itself, so the screens must not (runNetwork).
bool runNetGame(int from, int now);

// Escape was pressed: a game hosted from the title screen that nobody joined yet is closed and
// the title screen comes back. Returns whether it took the key (otherwise it quits as always).
bool netGameTakesEscape();

// After the tick and the views' steps: a host whose match was won and whose winner has been shown
// (the title screen is back) lets its player go and closes its port; otherwise the host takes
// the cameras' resets so far and the cues among the pass's `events`, then sends the world.
void netGameAfterTick(const GameEvents& events);
