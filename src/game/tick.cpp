#include "game/tick.h"

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/maze.h"
#include "game/round.h"

namespace {

// The walls sink and rise between rounds; when they have sunk the next round is set up.
void moveWalls(float dt)
{
    const float h0 = currentWallHeight;
    if (currentWallHeight == 8.0f) return;
    if (inReset && !IsMazeEmpty(maze)) return;  // hold while an explosion runs
    currentWallHeight = static_cast<float>(currentWallHeight + 0.032 * dt);
    if (h0 < 0.0f && currentWallHeight >= 0.0f) changeRound();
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
    endRoundIfNothingCanEndIt();
}

void playInterval(int from, int now)
{
    for (; now - from > MAX_TICK_MILLIS; from += MAX_TICK_MILLIS) {
        HeldClock at(from + MAX_TICK_MILLIS);
        gameTick(static_cast<float>(MAX_TICK_MILLIS));
    }
    gameTick(static_cast<float>(now - from));
}
