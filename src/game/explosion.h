// explosion: the blast that takes a bomb's place: a growing translucent bubble with streams and
// domes of sparks. Owns the explosion record, its growth and end, its contact (it blows up any
// enabled bomb it touches) and what each view shows of it: every view's step grows it by at most
// one step (30 steps a second of game time) and works out its sparks afresh from the game's
// shared random sequence, into that view's picture; the drawing only sends the picture. An
// explosion that passes full size is shown by the view that grew it there and leaves the maze at
// the next tick. No GL here: the drawing is draw/explosion_draw.cpp.
#pragma once

#include <array>
#include <vector>

#include "base/options.h"
#include "game/object.h"

struct Bomb;
struct Maze;

constexpr int numParticles = 100;
constexpr float frameInc = 0.45f;  // growth of `frame` per growth step
constexpr int growthStepsPerSecond = 30;
constexpr float EXPLOSION_FULL_RADIUS = 18.75f;
constexpr double EXPLOSION_RADIUS_STEP = 0.25;  // growth of the bubble per growth step

// The points of the later generations that one view shows, generation after generation: for
// each point its place (x, y, z) and its colour (r, g, b, a).
struct SparkGeneration {
    int first = 0;    // index of its first point
    int streams = 0;  // the streams' step ends, then
    int sparks = 0;   // the sparks, which are bigger
};

// What one view shows of an explosion in one frame: the bubble's radius, generation 0 (a ring of
// streams, each a start and an end point in the stream's own glowing colour) and the later
// generations. Worked out by the view's step; the arrays keep their room from frame to frame.
struct ExplosionPicture {
    bool shown = false;
    float radius = 0.0f;
    bool ring = false;                // generation 0 is shown
    std::vector<float> ringPoints;    // per stream: start x, y, z, end x, y, z
    std::vector<float> ringColors;    // per stream: r, g, b, a
    std::vector<SparkGeneration> generations;
    std::vector<float> xyz;
    std::vector<float> rgba;
    Color last{};  // the colour of the later generations' last point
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

// Where the random fractions of the sparks come from: the game's shared sequence (the default),
// or another source for pictures that must leave the game untouched.
using FractionSource = void (*)(double* out, int count);

// Where the view steps take the sparks' fractions from: the game's shared sequence by default. A
// game with no display (the duel tool) sets null: the explosions grow and end as ever, but no
// sparks are worked out and the shared sequence is left to the mazes.
void setSparkSource(FractionSource source);

// One view's step for one explosion at game clock `now`: grows it when a step is due, works out
// its picture for `player`'s view and marks it ended once it is past full size. An explosion
// that has already ended shows nothing more.
void stepExplosion(Explosion& explosion, int player, int now);

// Works out the picture of an explosion showing `shown` generations with a bubble of `radius`,
// taking the sparks' fractions from `fractions`.
void makeExplosionPicture(ExplosionPicture& picture, float radius, float shown,
                          FractionSource fractions);

// Adds one generation to a picture, as makeExplosionPicture does generation after generation:
// generation 0 lays the ring out afresh at ring distance frames / 2 (and clears the later ones);
// a later one continues the streams that the latest generation 0 laid out, and adds nothing
// before any generation 0 was laid out.
void addSparkGeneration(ExplosionPicture& picture, int generation, int frames,
                        FractionSource fractions);

// Every explosion of `maze` that has ended leaves the maze (the tick, before anything moves).
void removeEndedExplosions(Maze* maze);

void destroyExplosion(Object* self);
short collideActionExplosion(Object* self, Bomb* bomb);

// Makes three coordinate arrays of `n` floats each; when they cannot be had, says so on
// standard output and ends the game with status 1.
void allocateParticles(float** xs, float** ys, float** zs, int n);

// A spark's offsets from the centre at distance r and angle a (radians, 0 to 2 pi): exactly
// float(r * cos(a)) and float(r * sin(a)) as the C library works them out in double, at a
// fraction of the library's cost.
void sparkOffsets(float r, float a, float* x, float* z);
