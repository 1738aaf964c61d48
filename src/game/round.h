// round: the round's rules, on the world's record (game/world.h). Creates the world, starts a
// match, answers every blast (blowUp, declared in game/blast.h: the round change starts and an
// explosion takes the bomb's place), finds a draw, and sets up each new round once the walls have
// sunk; the heap's freed pages are handed back then (base/heap.h).
// The tick that drives all this is in tick.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <array>

#include "base/options.h"
#include "game/bomb.h"
#include "game/world.h"

struct Maze;
struct Object;

// The height the walls are drawn at: the wall value's size, in whole units.
float shownWallHeight();

// Whether a player's camera was asked to stand again behind its bomb's home; asking clears it.
bool takeCameraReset(int player);
// How many times a player's camera has stood again behind its bomb's home so far.
int cameraResetCount(int player);

// The walls stand at full height at once (the title screen shows the next match's maze).
void standWallsUp();

// Starts the round change: the walls jump to -8 and will sink once the maze is empty.
void rebuildWorld();

// A round nothing can end any more is a draw: no match in the maze or in a hand, no fuse burning
// (or burnt out), and no detonator lying in the maze that a bomb of another colour could touch
// to blow up the other bomb. (A carried detonator only blows up its own carrier: setting it off
// would be giving the round away, so it does not count.) False once a bomb has blown up.
bool nothingCanEndRound(const Maze* maze, const Bomb* left, const Bomb* right);

// world().roundDrawn is set from the moment a round is found to be a draw until the next round
// is set up; both views show a notice meanwhile.
constexpr const char* DRAW_NOTICE = "Nobody can win this round";
// How long the notice shows before the walls sink.
constexpr int DRAW_NOTICE_MILLIS = 2000;

// Called each tick in play (not during a round change): finds a round nothing can end and calls
// it a draw, then, once the notice has shown for its time, sweeps the items away and starts the
// round change, in which nobody scores.
void endRoundIfNothingCanEndIt();

// The first round's corners are a coin toss, from a generator of the round's own (the game's
// shared sequence keeps the mazes and item layouts). createWorld seeds it from KABLOR_SEED when
// that gives a number, else from the time.
void seedCornerToss(std::uint64_t seed);
// Seeds the flames' flicker (as srand48 would seed lrand48's sequence); createWorld seeds it from
// the time.
void seedFlicker(long seed);

// One toss: true puts the left bomb in corner room (0, 0) and the right in the far one.
bool tossCorners();

// Sets up the allocator for the GL driver's buffers (keepDriverBuffers), seeds the flicker
// generator, creates the maze and the right, then the left bomb, and plans the computer's routes.
void createWorld();

// A new match in the world as it stands, as `thisGame` now chooses it: no points yet, each bomb
// in its player's colour, driven by a player or the computer at the chosen difficulty, intact at
// home, the walls up and the cameras reset; the computer plans its routes.
void startMatch();

// Who drives a player's bomb from now on: the computer (which plans its way to the other's
// detonator at once, if that still lies in the maze) or the player's commands. The bomb stops.
void driveByComputer(int player, bool computer);

// The walls have sunk to the floor: a new maze, and after a blast new items, the points, the
// bombs sent home (they change corners each round) and the cameras reset; the computer plans
// its routes again.
void changeRound();

// What a host showed of its world, for a joining game, which plays none of the game itself and
// shows the host's world as it was sent. Every part but the items is there or not: the first
// record hands the world over to the host's, a round comes when the host lays one out, a moment
// with every update of the world.
struct ShownBomb {
    float x = 0.0f, y = 0.0f, z = 0.0f, heading = 0.0f;
    float armAngle = 0.0f, legAngle = 0.0f;
    float fuse = 0.0f;  // as the host's latest update has it
    int fullFuse = 0;
    bool burning = false, enabled = false, visible = false;
    float homeX = 0.0f, homeZ = 0.0f, homeHeading = 0.0f;
    Object* leftHand = nullptr;  // items of the round, held; the joining side owns them
    Object* rightHand = nullptr;
};
struct ShownExplosion {
    float x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    float frame = 0.0f, shownFrame = 0.0f;
};
struct ShownRound {
    std::vector<std::uint8_t> rooms;  // for a maze of this game's size
    Color leftColor{}, rightColor{};
};
struct ShownMoment {
    float wallHeight = 0.0f;
    int leftScore = 0, rightScore = 0;
    bool resetRightCamera = false;     // the right player's camera goes back to its start
    ShownBomb bombs[2];                // left, right
    std::vector<Object*> itemsInMaze;  // lying in the maze, in the order of the maze's list
    std::vector<ShownExplosion> explosions;
    bool drawn = false;               // nothing can end the round: the views say so
    std::vector<RoundBlast> blasts;   // what ended the round, for the views to say
};
struct ShownWorld {
    // The world this game made for itself gives way: the bombs go home, the maze's objects are
    // removed, and no computer steers a bomb.
    bool replacesOwn = false;
    std::optional<ShownRound> round;    // a new round: the maze's rooms, the players' colours
    std::optional<ShownMoment> moment;  // the walls, the scores, the bombs, what lies in the maze
};

// Puts what the host showed into the world. The items and explosions shown before leave the maze
// and the hands first (the explosions are freed, the items are the joining side's); a moment's
// explosions are shown as the host drew them and touch nothing.
void showWorld(const ShownWorld& shown);
