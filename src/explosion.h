// explosion: the blast that takes a bomb's place: a growing translucent bubble with streams and
// domes of sparks, regenerated on every draw. It blows up any enabled bomb it touches and
// removes itself at full size. Drawing lives in explosion_draw.cpp.
#pragma once

#include "object.h"

struct Bomb;

struct Explosion : Object {
    float frame = 0.0f;  // particle generations to draw; grows by frameInc per draw
};

constexpr int numParticles = 100;
constexpr float frameInc = 0.45f;
constexpr float EXPLOSION_FULL_RADIUS = 18.75f;

// Plays "ka-boom.aiff", then makes an unlinked explosion where the bomb stands.
Explosion* CreateExplosion(Bomb* bomb);
void drawExplosion(Object* self);
void destroyExplosion(Object* self);
short collideActionExplosion(Object* self, Bomb* bomb);
void genesis(int generation, int frames);
void allocateParticles(float** xs, float** ys, float** zs, int n);
