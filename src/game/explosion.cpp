#include "game/explosion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/random.h"
#include "game/events.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "game/world.h"

Explosion* CreateExplosion(Bomb* bomb)
{
    emitCue("ka-boom.aiff");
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
    explosion->destroy = destroyExplosion;
    explosion->collideAction = collideActionExplosion;
    explosion->use = useObject;
    return explosion;
}

namespace {

constexpr double GROWTH_PERIOD_MILLIS = 1000.0 / growthStepsPerSecond;
// The game clock counts whole milliseconds, so a step counts as due up to one millisecond early:
// at 30 view steps a second every one grows.
constexpr double CLOCK_GRAIN_MILLIS = 1.0;
// The most steps the explosion may fall behind its pace: a late view step is made up by the next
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

void setSparksShown(bool shown)
{
    world().sparksShown = shown;
}

void makeExplosionPicture(ExplosionPicture& picture, float radius, float shown,
                          const GameRandomState& from)
{
    picture.shown = true;
    picture.radius = radius;
    picture.sparks = shown > 0.0f;
    picture.generations = shown;
    picture.sequence = from;
}

void stepExplosion(Explosion& explosion, int player, int now)
{
    ExplosionPicture& picture = explosion.pictures[static_cast<size_t>(player)];
    if (explosion.ended) {
        picture.shown = false;
        return;
    }
    if (explosionGrows(&explosion, now)) {
        explosion.radius = static_cast<float>(explosion.radius + EXPLOSION_RADIUS_STEP);
        explosion.shownFrame = explosion.frame;
        explosion.frame += frameInc;
    }
    if (world().sparksShown) {
        // The sparks' draws are taken here, in full and in order; the drawing works the points
        // out again from where they began.
        makeExplosionPicture(picture, explosion.radius, explosion.shownFrame, saveGameRandom());
        skipGameRandom(sparkDraws(explosion.shownFrame));
    } else {
        picture = ExplosionPicture{};
        picture.shown = true;
        picture.radius = explosion.radius;
    }
    if (explosion.radius > EXPLOSION_FULL_RADIUS) explosion.ended = true;
}

void removeEndedExplosions(Maze* maze)
{
    for (Object* o = maze->head; o;) {
        Object* next = o->next;
        if (o->type == EXPLOSION && static_cast<Explosion*>(o)->ended) destroyObject(o);
        o = next;
    }
}

void destroyExplosion(Object*) {}

short collideActionExplosion(Object*, Bomb* bomb)
{
    blowUp(bomb, false, BlastCause::CaughtInBlast);
    return 0;
}

void allocateParticles(float** xs, float** ys, float** zs, int n)
{
    // A zero length still gets arrays of its own; a negative one cannot be had.
    const std::size_t bytes = n > 0 ? static_cast<std::size_t>(n) * sizeof(float) : sizeof(float);
    *xs = static_cast<float*>(std::malloc(bytes));
    *ys = static_cast<float*>(std::malloc(bytes));
    *zs = static_cast<float*>(std::malloc(bytes));
    if (n < 0 || !*xs || !*ys || !*zs) {
        std::printf("Could not allocate memory for particle position arrays!\n");
        std::exit(1);
    }
}
