// match: an upright match that a bomb picks up into its match hand; carried into the other bomb
// it lights that bomb's fuse. Drawing lives in draw/match_draw.cpp.
#pragma once

#include "game/object.h"

struct Bomb;

struct Match : Object {};

Match* CreateMatch();
short collideActionMatch(Object* self, Bomb* bomb);
