// snapshot: the world to messages and back. On the host, the round as laid out (the maze, the
// players' colours, the items, numbered as sent) and the world of one tick (the walls, the
// scores, the bombs, which items lie in the maze, the explosions) as the messages of net/wire.h.
// On the joining side, a round's items made from its message, and an update (or the way between
// two) read back as what the round module shows (ShownWorld, game/round.h). Writes nothing into
// the world itself.
#pragma once

#include <vector>

#include "game/round.h"
#include "net/wire.h"

struct Bomb;
struct Object;

// Farther than this between two updates is a jump (a new round), not a walk.
constexpr float JUMP = 10.0f;

// The round as it is laid out now; `items` becomes the round's items in the order sent, which
// numbers them for the updates.
NetRound roundMessage(std::vector<Object*>& items);
// The world of this tick: the walls, the scores, the bombs, which of `items` lie in the maze and
// the explosions, whether the round is a draw and what ended it. The sequence, the time sent, the
// round and the camera resets are the host's.
NetState worldMessage(const std::vector<Object*>& items);
// A bomb to its network form and back: the one place each of its fields is copied. The hands
// are numbered by `items`, the round's items in the order sent.
NetBomb bombMessage(const Bomb& bomb, const std::vector<Object*>& items);
ShownBomb shownBomb(const NetBomb& bomb, const std::vector<Object*>& items);

// The items a round's message lays out, made anew and unlinked, numbered as the host numbers
// them; the caller owns them.
std::vector<Object*> roundItems(const NetRound& m);
// The rooms and the players' colours of a round's message.
ShownRound shownRound(const NetRound& m);
// Update `a`, its bombs moved the fraction `f` of the way to update `b` where there is one (and
// not jumped), its held and lying items taken from `items`. No camera reset: that is the
// joining side's to tell.
ShownMoment shownMoment(const NetState& a, const NetState* b, float f, const std::vector<Object*>& items);
