// netplay: one game played from two machines (ENet over UDP). Owns the network session: the
// host's port and its one seat for a joining player (a second one is refused, the seat empties
// when no packet came for 3 seconds, and the computer takes the right bomb until a player sits
// again at the start of a round), the joining side's link to the host, the version handshake;
// on the host, the joining player's held actions and the world sent to it every tick; on the
// joining side, that world shown as sent, moved smoothly between updates, and the host's cues.
// The messages themselves are netwire's.
#pragma once

#include <string>

// Opens what the settings ask for, before any window exists: the host opens its port, the
// joining side reaches the host, is let in and receives the round. Where that fails (the port is
// taken, nobody answers within 5 seconds, the game is full, the versions differ) one line says
// why and the game ends with status 1.
void startNetwork();

// Once the world and the screens exist: the host waits for its player, the joining side shows
// the round it was sent, and both take the presses that belong to the other machine.
void startNetworkPlay();

// One pass of the main loop, the clock having moved from `from` to `now`. Returns true when the
// network side has played the pass itself, so the screens must not: always on the joining side
// (the host plays the game), and on the host while it waits for its first player.
bool runNetwork(int from, int now);

// After the tick: the host draws the joining player's view in its hidden window, as a local game
// draws it, so the rules that follow drawings (a fuse burns while its bomb is in either view,
// an explosion grows on drawings, its sparkle draws from the game's random sequence) run as
// they do in a local game; then it sends the world.
void networkAfterTick();

// What the window's title says after "Kablor" (the host waiting, the other player gone); empty
// when there is nothing to say.
std::string networkStatus();
