// explosion: the blast that takes a bomb's place: a growing translucent bubble with streams and
// domes of sparks. Owns the explosion record, its growth and end, its contact (it blows up any
// enabled bomb it touches) and what each view shows of it: every view's step grows it by at most
// one step (30 steps a second of game time) and takes its sparks' draws afresh from the game's
// shared random sequence, noting in that view's picture where they begin; the drawing works the
// sparks out from there (game/sparks.h) and changes nothing. An explosion that passes full size
// is shown by the view that grew it there and leaves the maze at the next tick. No GL here: the
// drawing is draw/explosion_draw.cpp.
#pragma once

#include <array>
#include <vector>

#include "base/options.h"
#include "base/random.h"
#include "game/object.h"
#include "game/sparks.h"

struct Bomb;
struct Maze;

constexpr float frameInc = 0.45f;  // growth of `frame` per growth step
constexpr int growthStepsPerSecond = 30;
constexpr float EXPLOSION_FULL_RADIUS = 18.75f;
constexpr double EXPLOSION_RADIUS_STEP = 0.25;  // growth of the bubble per growth step

// What one view shows of an explosion in one frame: the bubble's radius and the sparks of the
// generations below `generations` (generation 0, a ring of streams, then the later ones), to be
// worked out from the random sequence as it stood at `sequence` (SparkWalker). Set by the view's
// step, which has already moved the shared sequence on past the sparks' draws.
struct ExplosionPicture {
    bool shown = false;
    float radius = 0.0f;
    bool sparks = false;      // whether any sparks are shown
    float generations = 0.0f;  // the explosion's shown frame: generations 0 up to below it
    GameRandomState sequence{};  // where the sparks' draws begin
};

struct Explosion : Object {
    float frame = 0.0f;       // particle generations the next growth step shows
    float shownFrame = 0.0f;  // the generations shown since the latest growth step
    int steps = 0;            // growth steps taken; the first view step always takes one
    double paceStart = 0.0;   // game clock (ms) from which the growth steps fall due
    bool ended = false;       // past full size: shown by the view that grew it there, then gone
    std::array<ExplosionPicture, 2> pictures;  // what each player's view shows (by Player)
};

// Plays "ka-boom.aiff", then makes an unlinked explosion where the bomb stands.
Explosion* CreateExplosion(Bomb* bomb);
// An unlinked explosion at (x, y, z) of `radius`, with no cue played (null when memory runs out).
Explosion* NewExplosion(float x, float y, float z, float radius);

// Whether a view step at game clock `now` (ms) is a growth step, counting it if so. The first
// always is; after that a step falls due every thirtieth of a second, and a view step takes one
// whenever one is due. A view step with none due shows the same generations and bubble again,
// with new sparkle. At most two steps are ever owed, so after a hitch the explosion catches up
// by two steps at most, one per view step.
bool explosionGrows(Explosion* explosion, int now);

// Whether the view steps take the sparks' draws from the game's shared sequence (the default). A
// game with no display (the duel tool) turns them off: the explosions grow and end as ever, but
// their pictures show no sparks and the shared sequence is left to the mazes.
void setSparksShown(bool shown);

// One view's step for one explosion at game clock `now`: grows it when a step is due, notes its
// picture for `player`'s view, moving the shared sequence on past the sparks' draws, and marks
// it ended once it is past full size. An explosion that has already ended shows nothing more.
void stepExplosion(Explosion& explosion, int player, int now);

// The picture of an explosion showing `shown` generations with a bubble of `radius`, its sparks'
// draws beginning at `from`. Touches no sequence: the caller moves one on if it must.
void makeExplosionPicture(ExplosionPicture& picture, float radius, float shown,
                          const GameRandomState& from);

// Every explosion of `maze` that has ended leaves the maze (the tick, before anything moves).
void removeEndedExplosions(Maze* maze);

void destroyExplosion(Object* self);
short collideActionExplosion(Object* self, Bomb* bomb);

// Makes three coordinate arrays of `n` floats each; when they cannot be had, says so on
// standard output and ends the game with status 1.
void allocateParticles(float** xs, float** ys, float** zs, int n);
