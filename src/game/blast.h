// blast: what sets a bomb off, for the bombs and items that do it (a burnt-out fuse, a detonator,
// an explosion). Owns nothing: blowUp is the round's answer to every blast and is defined there
// (round.cpp), so the bombs and items reach it without knowing the round, and nothing has to be
// wired for a blast to end the round.
#pragma once

struct Bomb;

// What blew a bomb up: its own detonator (set off, or touched by the other bomb), its fuse
// burnt out, or another bomb's explosion.
enum class BlastCause { Detonator, FuseBurntOut, CaughtInBlast };

// Blows a bomb up where it stands: it is disabled and hidden, what blew it up is kept for the
// views to say, the round change starts, an explosion takes the bomb's place and, when `sweep`
// is set, the items are swept away.
void blowUp(Bomb* bomb, bool sweep, BlastCause cause);
