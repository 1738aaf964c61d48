#include "explosion.h"
// Drawing of the explosion: to be written.
void drawExplosion(Object*) {}
void genesis(int, int) {}
void allocateParticles(float**, float**, float**, int) {}
