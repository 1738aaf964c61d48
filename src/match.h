// match: an upright match that a bomb picks up into its match hand; carried into the other bomb
// it lights that bomb's fuse. Drawing lives in match_draw.cpp.
#pragma once

#include "object.h"

struct Bomb;

struct Match : Object {};

Match* CreateMatch();
short collideActionMatch(Object* self, Bomb* bomb);
void drawMatch(Object* self);

// Where an item lands: the centre of one of the rooms 3 to 12 along each axis, from two draws of
// the game's generator (x first).
void placeItem(Object* item);
