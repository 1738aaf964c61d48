// world: the one record of the game's state, reached through world(). Owns the maze, the two
// bombs, the cameras, the round's timers and scores, the side generators, the events not yet
// handed out, and what carries a round's end into the next round's start (the wall height, the
// camera resets and the round's blasts), and the shared random sequence the mazes, the item
// layouts and the explosions' sparks come from (gameRand and its kin, below). The game's modules
// keep no state of their own beside it: they work on this record.
// The round's rules are game/round.h, the cameras' game/sight.h, the tick game/tick.h.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "base/options.h"
#include "base/player.h"
#include "base/random.h"
#include "game/blast.h"

struct Bomb;
struct Maze;

// The walls' full height; the wall value runs from -WALL_HEIGHT (a round has ended) up to it.
constexpr float WALL_HEIGHT = 8.0f;

// Where a bomb starts a round: the centre of a corner room and the way it faces. The left bomb
// starts the first round in the far corner, room (15, 15), facing -z; the right bomb in the near
// one, room (0, 0), facing +z; they change corners every round.
struct Home {
    float x, z, heading;
};
constexpr Home FAR_HOME{193.75f, 193.75f, 180.0f};
constexpr Home NEAR_HOME{6.25f, 6.25f, 0.0f};

// The camera trails its bomb by this much, at this height.
constexpr double CAMERA_TRAIL = 2.0;
constexpr float CAMERA_HEIGHT = 15.5f;

// The view circle of one frame: the followed bomb, and the circle on the floor that holds
// everything the view can show.
struct ViewCircle {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // the followed bomb
    float fcX = 0.0f, fcY = 0.0f, fcZ = 0.0f;  // centre of the circle
    float radius = 0.0f;                  // its radius, the near plane included
};

struct Sight {
    Player player;
    float startX, startY, startZ;  // camera start point, 2.0 behind the bomb's home; a reset
                                   // takes it again from the home of the round
    float cameraX, cameraY, cameraZ;
    ViewCircle circle;                 // as the latest camera step left it
    std::array<unsigned char, 2> flash{};  // each bomb's flame blend in this view (by Player):
                                           // 0 a faint glow, 1 a bright one
};

// The cameras at the start: each CAMERA_TRAIL behind its bomb's first home.
std::array<Sight, 2> firstSights();

// One blast of the round that is ending: whose bomb and what blew it up. The first ended the
// round; a second is the other bomb caught in its explosion.
struct RoundBlast {
    Player player;
    BlastCause cause;
    bool operator==(const RoundBlast& o) const { return player == o.player && cause == o.cause; }
};

// A bomb took an item from the maze: its own detonator or a match into a hand, or scissors,
// used at once.
struct Pickup {
    Player player;
    int item;  // DETONATOR, MATCH or SCISSORS (game/object.h)
    bool operator==(const Pickup& o) const { return player == o.player && item == o.item; }
};

// What the game did that the world outside it hears of, each kind in the order it happened
// (game/events.h): sound plays the cues, the pads rumble at the blasts, the host sends the cues on.
struct GameEvents {
    std::vector<const char*> cues;  // "ka-boom.aiff", "fuse.aiff", "match.aiff"
    std::vector<RoundBlast> blasts;  // bombs blown up, and what did it
    std::vector<Pickup> pickups;
    int drawsFound = 0;   // rounds found to be a draw (nothing can end them any more)
    int roundsEnded = 0;  // rounds over: the walls have sunk, the points given, the next set up
    // Adds `later`'s events after these.
    void add(GameEvents&& later);
};

// The world and round state: what both views show and what carries a round's end into the next.
struct World {
    Maze* maze = nullptr;                  // the one maze
    unsigned char inReset = 0;             // a round has ended; the next is not set up yet
    float currentWallHeight = WALL_HEIGHT;  // -8 (a round has just ended) up to 8 (in play)
    int lScore = 0;                        // rounds won by the left and the right player
    int rScore = 0;
    unsigned char lCameraReset = 1;  // the left or right camera stands again behind its home
    unsigned char rCameraReset = 1;  // at its next step
    int layoutCount = 0;             // layouts set up so far: each new maze and match counts one
    int cameraResets[2] = {0, 0};    // the resets each camera (by Player) has taken so far
    unsigned char roundDrawn = 0;    // nothing can end the round: a draw, shown by a notice
    std::vector<RoundBlast> blasts;  // the blasts since the round began, first to last; empty in
                                     // play, cleared when a round is set up or a match starts
    int drawnAt = 0;                 // game clock (ms) when the round was found to be a draw

    std::array<Bomb*, 2> bombs{};      // by Player: created by createWorld, kept for the run
    std::array<Sight, 2> sights = firstSights();  // each player's camera (game/sight.h)
    unsigned char nextFlash = 0;       // the blend the next lit flame in view takes
    bool camerasMoved = false;         // a tick has moved the cameras since the latest view steps
    bool sparksShown = true;           // the view steps work out the explosions' sparks
    GameRandomState random = seededGameRandom(1);  // the shared sequence (gameRand, below)
    Rand48 flicker;                    // the flames' flicker, apart from the shared sequence
    SideRandom cornerToss;             // the first round's corners
    SideRandom computerChoices;        // the computer's wrong turns
    GameEvents pending;                // what happened since the events were last taken
};

// The one world, created by createWorld and kept for the whole run.
World& world();

// The shared random sequence: the C library's rand() sequence for the same seed (base/random.h).
void gameSrand(unsigned int seed);
int gameRand();
// A random fraction in [0, 1]: one draw divided by the largest draw.
double randomFraction();
// The next `count` fractions of the sequence into `out`, in order: the same values, and the same
// count of draws, as `count` calls of randomFraction, at a fraction of the cost per value.
void randomFractions(double* out, int count);
// Moves the sequence on by `count` draws, as `count` calls of gameRand would.
void skipGameRandom(long count);
// Draws taken since start-up; only tests read it.
long gameRandCalls();
// The sequence's whole state, and putting it back (tests, and work that must leave it untouched).
GameRandomState saveGameRandom();
void restoreGameRandom(const GameRandomState& saved);

// The bomb of a player (LEFT_PLAYER or RIGHT_PLAYER).
inline Bomb* bombOf(int player)
{
    return world().bombs[player == LEFT_PLAYER ? LEFT_PLAYER : RIGHT_PLAYER];
}
// The player whose bomb `bomb` is (a bomb not in play counts as the right player's).
inline Player playerOf(const Bomb* bomb)
{
    return bomb == world().bombs[LEFT_PLAYER] ? LEFT_PLAYER : RIGHT_PLAYER;
}
// The bomb that is not `bomb`.
inline Bomb* otherBomb(const Bomb* bomb)
{
    return bomb == bombOf(LEFT_PLAYER) ? bombOf(RIGHT_PLAYER) : bombOf(LEFT_PLAYER);
}

