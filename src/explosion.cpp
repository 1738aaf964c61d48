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

namespace {

constexpr double GROWTH_PERIOD_MILLIS = 1000.0 / growthStepsPerSecond;
// The game clock counts whole milliseconds, so a drawing counts as on time for a growth step up
// to one millisecond before the step is due: at 30 drawings a second every drawing grows.
constexpr double CLOCK_GRAIN_MILLIS = 1.0;

}  // namespace

bool explosionGrows(Explosion* explosion, int now)
{
    if (explosion->steps > 0 && now < explosion->nextStep - CLOCK_GRAIN_MILLIS) return false;
    // After a hitch longer than a step the steps start afresh from now instead of catching up
    // in a burst.
    const bool late = explosion->steps == 0 || now - explosion->nextStep > GROWTH_PERIOD_MILLIS;
    explosion->nextStep = (late ? now : explosion->nextStep) + GROWTH_PERIOD_MILLIS;
    explosion->steps++;
    return true;
}

void destroyExplosion(Object*) {}

short collideActionExplosion(Object*, Bomb* bomb)
{
    blowUp(bomb, false);
    return 0;
}
