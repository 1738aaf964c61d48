#include "game/sight.h"

#include <cmath>
#include <cstdlib>

#include "base/angles.h"
#include "game/bomb.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "game/round.h"


Sight& sightOf(int player)
{
    return world().sights[player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER];
}

void positionCamera(float bombX, float bombZ, float* cameraX, float* cameraZ)
{
    const float dx = bombX - *cameraX;
    const float dz = bombZ - *cameraZ;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dz * dz)));
    // A bomb standing on the camera's own point gives no direction: the camera stays put.
    if (d == 0.0f) return;
    *cameraX = static_cast<float>(*cameraX + (d - CAMERA_TRAIL) * dx / d);
    *cameraZ = static_cast<float>(*cameraZ + (d - CAMERA_TRAIL) * dz / d);
}

ViewCircle followBomb(Sight& sight)
{
    ViewCircle c;
    c.radius = FAR_PLANE * 0.5f;
    // The view circle starts from where the camera stood before this step moves it.
    c.fcX = sight.cameraX;
    c.fcY = 0.0f;
    c.fcZ = sight.cameraZ;
    const Bomb& bomb = *bombOf(sight.player);
    if (takeCameraReset(sight.player)) {
        // The bombs change corners between rounds: the start point is taken from the home of
        // this round, CAMERA_TRAIL behind it.
        const double heading = bomb.homeHeading * PI / 180.0;
        sight.startX = static_cast<float>(bomb.homeX - CAMERA_TRAIL * std::sin(heading));
        sight.startZ = static_cast<float>(bomb.homeZ - CAMERA_TRAIL * std::cos(heading));
        sight.cameraX = sight.startX;
        sight.cameraY = sight.startY;
        sight.cameraZ = sight.startZ;
    }
    float heading;
    where(&bomb, &c.x, &c.y, &c.z, &heading);
    positionCamera(c.x, c.z, &sight.cameraX, &sight.cameraZ);
    const float xMul = (c.x - sight.cameraX) * 0.5f;
    const float zMul = (c.z - sight.cameraZ) * 0.5f;
    c.fcX += xMul * c.radius;
    c.fcZ += zMul * c.radius;
    c.radius += NEAR_PLANE;
    return c;
}

void followBombs()
{
    for (Sight& sight : world().sights) sight.circle = followBomb(sight);
    world().camerasMoved = true;
}

bool inCircle(const Bomb& bomb, const ViewCircle& circle)
{
    if (!bomb.visible) return false;
    const float dx = bomb.x - circle.fcX;
    const float dy = bomb.y - circle.fcY;
    const float dz = bomb.z - circle.fcZ;
    const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
    return distance < circle.radius + bomb.radius;
}

bool inSight(const Bomb& bomb)
{
    return inCircle(bomb, sightOf(LEFT_PLAYER).circle) || inCircle(bomb, sightOf(RIGHT_PLAYER).circle);
}

void burnFuses(float dt)
{
    // Once a bomb has blown up the round is decided: a survivor's fuse burns no further, so the
    // point it has won is not lost while the walls sink.
    for (Bomb* bomb : world().bombs)
        if (bomb && !world().inReset && inSight(*bomb)) burnFuse(bomb, dt);
}

void stepView(int player, int now)
{
    Sight& sight = sightOf(player);
    if (shownWallHeight() > 0.0f) {
        for (Object* o = world().maze->head; o; o = o->next)
            if (o->type == EXPLOSION) stepExplosion(*static_cast<Explosion*>(o), sight.player, now);
    }
    for (Player side : {RIGHT_PLAYER, LEFT_PLAYER}) {
        const Bomb* bomb = bombOf(side);
        if (!bomb || !inCircle(*bomb, sight.circle)) continue;
        sight.flash[side] = world().nextFlash;
        world().nextFlash = (world().flicker.next() & 1) ? 1 : 0;
    }
}

void stepViews(int now)
{
    // A frame that no tick came before (paused, a host waiting for its player, a game showing a
    // world sent from elsewhere) moves the cameras itself, so they follow once a frame at least.
    if (!world().camerasMoved) followBombs();
    world().camerasMoved = false;
    stepView(LEFT_PLAYER, now);
    stepView(RIGHT_PLAYER, now);
}
