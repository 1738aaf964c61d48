#include "scenes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/bomb.h"
#include "base/angles.h"
#include "base/clock.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/match.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "audio/sound.h"
#include "game/sight.h"
#include "reference.h"
#include "game/round.h"

namespace {

constexpr unsigned int SCENE_SEED = 20240611;
constexpr int STILL_CLOCK_MILLIS = 1000;

// The open ground where the bombs meet: the rooms from column 5 to 10 and row 4 to 11, every
// wall between them taken away, so that nothing stands between the cameras and the middle.
constexpr int OPEN_X0 = 5, OPEN_X1 = 10, OPEN_Y0 = 4, OPEN_Y1 = 11;
constexpr float MIDDLE = 100.0f;

// A full-size explosion: the generations 0 to 30 of its last draw, and a bubble just short of
// the size at which it would end itself (it grows by a quarter before it is checked).
constexpr float FULL_FRAME = 30.5f;
constexpr float FULL_RADIUS = 18.4f;

Explosion* explosion = nullptr;

void removeExplosions()
{
    for (Object* o = world().maze->head; o;) {
        Object* next = o->next;
        if (o->type == EXPLOSION) {
            unlinkList(world().maze, o);
            delete o;
        }
        o = next;
    }
    explosion = nullptr;
}

void open(int x, int y, Room toward, int nx, int ny, Room back)
{
    world().maze->rooms[static_cast<size_t>(FindOffset(world().maze, x, y))] |= toward;
    world().maze->rooms[static_cast<size_t>(FindOffset(world().maze, nx, ny))] |= back;
}

void openGround()
{
    for (int y = OPEN_Y0; y <= OPEN_Y1; ++y) {
        for (int x = OPEN_X0; x <= OPEN_X1; ++x) {
            if (x < OPEN_X1) open(x, y, DIR_PLUS_X, x + 1, y, DIR_MINUS_X);
            if (y < OPEN_Y1) open(x, y, DIR_PLUS_Y, x, y + 1, DIR_MINUS_Y);
        }
    }
}

// Puts the bomb at (x, z) facing `heading` and its camera where it trails it, 2.0 behind.
void stand(Bomb* bomb, Sight& sight, float x, float z, float heading)
{
    bomb->x = x;
    bomb->z = z;
    bomb->heading = heading;
    const double radians = heading * PI / 180.0;
    sight.cameraX = static_cast<float>(x - 2.0 * std::sin(radians));
    sight.cameraY = sight.startY;
    sight.cameraZ = static_cast<float>(z - 2.0 * std::cos(radians));
    takeCameraReset(sight.player);
}

// Both bombs on the open ground facing each other across the middle, `apart` units apart.
void face(float apart)
{
    stand(bombOf(RIGHT_PLAYER), sightOf(RIGHT_PLAYER), MIDDLE, MIDDLE - apart / 2, 0.0f);
    stand(bombOf(LEFT_PLAYER), sightOf(LEFT_PLAYER), MIDDLE, MIDDLE + apart / 2, 180.0f);
}

void atHome(Sight& sight)
{
    sight.cameraX = sight.startX;
    sight.cameraY = sight.startY;
    sight.cameraZ = sight.startZ;
    takeCameraReset(sight.player);
}

void fillHands(Bomb* bomb)
{
    bomb->leftHand = CreateDetonator(bomb->color.data());
    bomb->rightHand = CreateMatch();
}

}  // namespace

void prepareGame()
{
    setGameClock([] { return STILL_CLOCK_MILLIS; });
    setCueSink([](const char*) {});
    const std::string floor = findDataFile("floor.raw");
    std::snprintf(thisGame.floorFile, sizeof thisGame.floorFile, "%s", floor.c_str());
}

void reseedScene()
{
    gameSrand(SCENE_SEED);
    seedFlicker(SCENE_SEED);
}

void setUpScene(Scene scene)
{
    removeExplosions();
    // Every scene starts from the same corners (a match's first ones are a coin toss): the left
    // bomb in the far corner room, the right in room (0, 0).
    for (const auto& [bomb, home] : {std::pair{bombOf(LEFT_PLAYER), FAR_HOME}, std::pair{bombOf(RIGHT_PLAYER), NEAR_HOME}}) {
        bomb->homeX = home.x;
        bomb->homeZ = home.z;
        bomb->homeHeading = home.heading;
    }
    for (Bomb* bomb : world().bombs) {
        homeBomb(bomb);
        allStop(bomb);
        bomb->radius = BOMB_RADIUS;
        bomb->armAngle = 0.0f;
        bomb->legAngle = 0.0f;
    }
    reseedScene();
    BuildMaze(world().maze);
    ReplaceObjects(world().maze);
    world().inReset = 0;
    world().currentWallHeight = 8.0f;
    thisGame.detailLevel = scene == Scene::Play0 ? 0 : scene == Scene::Play2 ? 2 : 1;
    thisGame.texturedFloor = scene == Scene::Play2 ? 1 : 0;
    atHome(sightOf(LEFT_PLAYER));
    atHome(sightOf(RIGHT_PLAYER));

    switch (scene) {
    case Scene::Explosion: {
        openGround();
        RemoveObjects(world().maze);  // a blast sweeps the items away
        face(50.0f);          // each bomb well outside the full bubble
        Bomb blown;
        blown.radius = 1.8f;
        blown.x = MIDDLE;
        blown.z = MIDDLE;
        explosion = CreateExplosion(&blown);
        if (!explosion) {
            std::fprintf(stderr, "no memory for the explosion\n");
            std::exit(1);
        }
        linkList(world().maze, explosion);
        break;
    }
    case Scene::LitFuses:
        openGround();
        face(25.0f);
        fillHands(bombOf(LEFT_PLAYER));
        fillHands(bombOf(RIGHT_PLAYER));
        break;
    default:
        break;
    }
    holdScene(scene);
    reseedScene();
}

void holdScene(Scene scene)
{
    if (scene == Scene::Explosion && explosion) {
        explosion->frame = FULL_FRAME;
        explosion->radius = FULL_RADIUS;
        explosion->steps = 0;  // every drawing of the scene is a growth step
    }
    if (scene == Scene::LitFuses) {
        for (Bomb* bomb : world().bombs) {
            bomb->burning = 1;
            bomb->fuse = static_cast<float>(bomb->fullFuse);
        }
    }
}

void stepScene(Scene scene, Player player, bool hold)
{
    if (hold) holdScene(scene);
    Sight& sight = sightOf(player);
    sight.circle = followBomb(sight);
    if (!referenceDrawingUsed()) stepView(player, gameClock());
}

void tearDownScene()
{
    removeExplosions();
    for (Bomb* bomb : world().bombs) {
        homeBomb(bomb);
        bomb->radius = BOMB_RADIUS;
    }
    thisGame.detailLevel = 1;
    thisGame.texturedFloor = 0;
    world().lCameraReset = 1;
    world().rCameraReset = 1;
}
