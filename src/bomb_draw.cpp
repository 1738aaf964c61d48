/*
 * An empty drawBomb that takes a Bomb pointer and four floats, ignores them all and draws nothing.
 */
#include "bomb.h"
void drawBomb(Bomb*, float, float, float, float) {}
