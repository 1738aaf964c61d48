// detonator: a plunger box in a player's colour. Its own bomb picks it up; the other bomb
// touching it blows this one's owner up; using a carried one blows up the bomb of its colour.
// Drawing lives in draw/detonator_draw.cpp.
#pragma once

#include "game/object.h"
#include "base/options.h"

struct Bomb;

struct Detonator : Object {
    Color color{};
    float size = 1.0f;
};

Detonator* CreateDetonator(const float* color);
short collideActionDetonator(Object* self, Bomb* bomb);
void useDetonator(Object* self);

// Same colour: red, green and blue equal to the float; alpha is not compared.
bool sameColor(const Color& a, const Color& b);
