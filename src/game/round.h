// world: the round. Owns the world that both windows show (the maze; the two bombs are the bomb
// module's) and the round state that carries a round's end into the next round's start: the
// wall height, the scores and the camera resets. It answers every blast (the round change
// starts and an explosion takes the bomb's place) and sets up each new round once the walls
// have sunk. The tick that drives all this is in tick.h. It also keeps the process's freed heap
// memory in check: kept for reuse while a round is played, handed back when the next begins.
#pragma once

#include <cstdint>

struct Bomb;
struct Maze;

extern Maze* maze;
extern unsigned char inReset;
extern float currentWallHeight;
extern int lScore;
extern int rScore;
extern unsigned char lCameraReset;
extern unsigned char rCameraReset;
// Layouts set up so far: each new maze and each new match counts one.
extern int layoutCount;

// Starts the round change: the walls jump to -8 and will sink once the maze is empty.
void rebuildWorld();

// A round nothing can end any more is a draw: no match in the maze or in a hand, no fuse burning
// (or burnt out), and no detonator lying in the maze that a bomb of another colour could touch
// to blow up the other bomb. (A carried detonator only blows up its own carrier: setting it off
// would be giving the round away, so it does not count.) False once a bomb has blown up.
bool nothingCanEndRound(const Maze* maze, const Bomb* left, const Bomb* right);

// Set from the moment a round is found to be a draw until the next round is set up; both views
// show a notice meanwhile.
extern unsigned char roundDrawn;
constexpr const char* DRAW_NOTICE = "Nobody can win this round";
// How long the notice shows before the walls sink.
constexpr int DRAW_NOTICE_MILLIS = 2000;

// Called each tick in play (not during a round change): finds a round nothing can end and calls
// it a draw, then, once the notice has shown for its time, sweeps the items away and starts the
// round change, in which nobody scores.
void endRoundIfNothingCanEndIt();

// The first round's corners are a coin toss, from a generator of the round's own (the game's
// shared sequence keeps the mazes and item layouts). createWorld seeds it from the time.
void seedCornerToss(std::uint64_t seed);
// One toss: true puts the left bomb in corner room (0, 0) and the right in the far one.
bool tossCorners();

// Blocks up to this size are taken from the heap, and free memory at its top is kept up to
// twice this, so that buffers freed while drawing are reused without new pages.
constexpr int DRIVER_BUFFER_LIMIT = 32 << 20;
// Sets the C library's allocator so (only with the GNU C library; called by createWorld).
void keepDriverBuffers();

// Sets up the allocator for the GL driver's buffers (keepDriverBuffers), seeds the flicker
// generator, creates the maze and the right, then the left bomb, and plans the computer's routes.
void createWorld();

// A new match in the world as it stands, as `thisGame` now chooses it: no points yet, each bomb
// in its player's colour, driven by a player or the computer at the chosen difficulty, intact at
// home, the walls up and the cameras reset; the computer plans its routes.
void startMatch();

// The walls have sunk to the floor: a new maze, and after a blast new items, the points, the
// bombs sent home (they change corners each round) and the cameras reset; the computer plans
// its routes again.
void changeRound();
