#include "explosion.h"

#include <new>

#include "bomb.h"
#include "sound.h"

Explosion* CreateExplosion(Bomb* bomb)
{
    playAIFFFile("ka-boom.aiff");
    Explosion* explosion = new (std::nothrow) Explosion;
    if (!explosion) return nullptr;
    explosion->x = bomb->x;
    explosion->y = 0.0f;
    explosion->z = bomb->z;
    explosion->radius = bomb->radius;
    explosion->type = EXPLOSION;
    explosion->alwaysDraw = 1;
    explosion->draw = drawExplosion;
    explosion->destroy = destroyExplosion;
    explosion->collideAction = collideActionExplosion;
    explosion->use = useObject;
    return explosion;
}

void destroyExplosion(Object*) {}

short collideActionExplosion(Object*, Bomb* bomb)
{
    blowUp(bomb, false);
    return 0;
}
