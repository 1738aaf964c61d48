#include "world.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bomb.h"
#include "explosion.h"
#include "maze.h"
#include "options.h"

Maze* maze = nullptr;
Bomb* rightBomb = nullptr;
Bomb* leftBomb = nullptr;
unsigned char inReset = 0;
float currentWallHeight = 8.0f;
int lScore = 0;
int rScore = 0;
unsigned char lCameraReset = 1;
unsigned char rCameraReset = 1;

void rebuildWorld()
{
    currentWallHeight = -8.0f;
}

void blowUp(Bomb* bomb, bool sweep)
{
    bomb->enabled = 0;
    bomb->visible = 0;
    inReset = 1;
    rebuildWorld();
    if (Explosion* explosion = CreateExplosion(bomb)) linkList(maze, explosion);
    if (sweep) RemoveObjects(maze);
}

void createWorld()
{
    srand48(std::time(nullptr));
    maze = CreateMaze(16, 16, 12.5f);
    if (!maze) {
        std::fprintf(stderr, "Kablor: not enough memory for the maze.\n");
        std::exit(1);
    }
    rightBomb = initBomb(1.8f, thisGame.rightColor.data(), 60, 60.0f, 6.25f, 6.25f, 0.0f, 17.6f,
                         360.0f, thisGame.players < 2 ? 1 : 0, thisGame.rightDifficulty, maze);
    leftBomb = initBomb(1.8f, thisGame.leftColor.data(), 60, 60.0f, 193.75f, 193.75f, 180.0f,
                        17.6f, 360.0f, thisGame.players == 0 ? 1 : 0, thisGame.leftDifficulty,
                        maze);
}

namespace {

// An explosion's draws make the GL driver allocate and free many large buffers; the pages they
// leave free stay resident, scattered among live blocks, and each round's scattering differs. The
// new round starts once the explosion has ended, so its free pages are handed back to the system
// then, and the game's memory stays flat however many rounds are played.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The walls sink and rise between rounds; when they have sunk the next round is set up.
void moveWalls(float dt)
{
    const float h0 = currentWallHeight;
    if (currentWallHeight == 8.0f) return;
    if (inReset && !IsMazeEmpty(maze)) return;  // hold while an explosion runs
    currentWallHeight = static_cast<float>(currentWallHeight + 0.032 * dt);
    if (h0 < 0.0f && currentWallHeight >= 0.0f) {
        BuildMaze(maze);
        if (inReset) {
            inReset = 0;
            ReplaceObjects(maze);
            if (leftBomb->enabled) lScore++;
            if (rightBomb->enabled) rScore++;
            homeBomb(rightBomb);
            homeBomb(leftBomb);
            lCameraReset = 1;
            rCameraReset = 1;
            releaseFreedMemory();
        }
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            if (bomb->robot == 1) {
                resetAI(bomb);
                bomb->path = BombAISearch(maze, bomb);
            }
        }
    }
    if (currentWallHeight > 8.0f) currentWallHeight = 8.0f;
}

}  // namespace

void gameTick(float dt)
{
    // The bombs' contact spheres, taken before the first push moves the left bomb.
    static float leftBombX, leftBombY, leftBombZ, leftRadius;
    static float rightBombX, rightBombY, rightBombZ, rightRadius;

    moveWalls(dt);
    if (leftBomb->robot) moveAI(leftBomb, maze);
    if (rightBomb->robot) moveAI(rightBomb, maze);
    bombAction(leftBomb);
    bombAction(rightBomb);
    KeepDistance(maze, leftBomb);
    KeepDistance(maze, rightBomb);
    getCollisionRegion(leftBomb, &leftBombX, &leftBombY, &leftBombZ, &leftRadius);
    getCollisionRegion(rightBomb, &rightBombX, &rightBombY, &rightBombZ, &rightRadius);
    collide(leftBomb, rightBombX, rightBombZ, rightRadius, 1, rightBomb);
    collide(rightBomb, leftBombX, leftBombZ, leftRadius, 1, leftBomb);
}
