// explosion: the blast that takes a bomb's place: a growing translucent bubble with streams and
// domes of sparks, regenerated on every draw. It grows 30 steps a second of game time, at most
// one step per drawing, so it lasts the same on any machine that draws more than 30 times a
// second in all, and one step per drawing on a slower one. It blows up any enabled bomb it
// touches and removes itself at full size. Drawing lives in explosion_draw.cpp.
#pragma once

#include "game/object.h"

struct Bomb;

struct Explosion : Object {
    float frame = 0.0f;       // particle generations the next growth step draws
    float shownFrame = 0.0f;  // the generations drawn by the latest growth step
    int steps = 0;            // growth steps taken; the first drawing is always one
    double paceStart = 0.0;   // game clock (ms) from which the growth steps fall due
};

constexpr int numParticles = 100;
constexpr float frameInc = 0.45f;  // growth of `frame` per growth step
constexpr int growthStepsPerSecond = 30;
constexpr float EXPLOSION_FULL_RADIUS = 18.75f;

// Plays "ka-boom.aiff", then makes an unlinked explosion where the bomb stands.
Explosion* CreateExplosion(Bomb* bomb);
// An unlinked explosion at (x, y, z) of `radius`, with no cue played (null when memory runs out).
Explosion* NewExplosion(float x, float y, float z, float radius);
void drawExplosion(Object* self);

// Whether a drawing at game clock `now` (ms) is a growth step, counting it if so. The first
// drawing always is; after that a step falls due every thirtieth of a second, and a drawing
// takes one whenever one is due. A drawing with none due shows the same generations and bubble
// again, with new sparkle. At most two steps are ever owed, so after a hitch the explosion
// catches up by two steps at most, one per drawing.
bool explosionGrows(Explosion* explosion, int now);
void destroyExplosion(Object* self);
short collideActionExplosion(Object* self, Bomb* bomb);
void genesis(int generation, int frames);
// A spark's offsets from the centre at distance r and angle a (radians, 0 to 2 pi): exactly
// float(r * cos(a)) and float(r * sin(a)) as the C library works them out in double, at a
// fraction of the library's cost.
void sparkOffsets(float r, float a, float* x, float* z);
void allocateParticles(float** xs, float** ys, float** zs, int n);
