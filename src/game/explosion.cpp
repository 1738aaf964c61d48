#include "game/explosion.h"

#include <cmath>
#include <new>

#include "game/bomb.h"
#include "base/sound.h"

Explosion* CreateExplosion(Bomb* bomb)
{
    playAIFFFile("ka-boom.aiff");
    return NewExplosion(bomb->x, 0.0f, bomb->z, bomb->radius);
}

Explosion* NewExplosion(float x, float y, float z, float radius)
{
    Explosion* explosion = new (std::nothrow) Explosion;
    if (!explosion) return nullptr;
    explosion->x = x;
    explosion->y = y;
    explosion->z = z;
    explosion->radius = radius;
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
// The game clock counts whole milliseconds, so a step counts as due up to one millisecond early:
// at 30 drawings a second every drawing grows.
constexpr double CLOCK_GRAIN_MILLIS = 1.0;
// The most steps the explosion may fall behind its pace: a late drawing is made up by the next
// ones, but a long hitch is not made up in a burst.
constexpr long MAX_STEPS_OWED = 2;

}  // namespace

bool explosionGrows(Explosion* explosion, int now)
{
    if (explosion->steps == 0) explosion->paceStart = now;
    // The steps due by now, the first at once, less those taken.
    const double elapsed = now - explosion->paceStart + CLOCK_GRAIN_MILLIS;
    long owed = static_cast<long>(std::floor(elapsed / GROWTH_PERIOD_MILLIS)) + 1 - explosion->steps;
    if (owed > MAX_STEPS_OWED) {
        // After a hitch the pace starts again from here, owing only the allowance.
        explosion->paceStart = now - (explosion->steps + MAX_STEPS_OWED - 1) * GROWTH_PERIOD_MILLIS;
        owed = MAX_STEPS_OWED;
    }
    if (owed <= 0) return false;
    explosion->steps++;
    return true;
}

void destroyExplosion(Object*) {}

short collideActionExplosion(Object*, Bomb* bomb)
{
    blowUp(bomb, false);
    return 0;
}
