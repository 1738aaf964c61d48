// scissors: an open pair floating above the floor that puts out the fuse of the bomb walking
// into it, cuts the fuse to half and is used up at once. Drawing lives in draw/scissors_draw.cpp.
#pragma once

#include "game/object.h"

struct Bomb;

struct Scissors : Object {};

Scissors* CreateScissors();
short collideActionScissors(Object* self, Bomb* bomb);
