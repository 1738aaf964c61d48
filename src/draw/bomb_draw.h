// bomb_draw: the bomb model: the body in the player's colour with its nose and eyes, the swinging
// arms with whatever the hands carry, the legs and feet, and the fuse holder with a cord as long
// as the fuse left and, while it is lit, a flame whose outer glow is faint or bright as `flash`
// says (the view's step chooses it: game/sight.h). Reads the bomb and changes nothing of it.
#pragma once

struct Bomb;

void drawBomb(const Bomb& bomb, unsigned char flash);
