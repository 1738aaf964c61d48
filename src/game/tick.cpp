#include "game/tick.h"

#include <algorithm>
#include <utility>

#include "game/ai.h"
#include "game/bomb.h"
#include "game/explosion.h"
#include "base/clock.h"
#include "game/maze.h"
#include "game/sight.h"
#include "game/round.h"

namespace {

// The walls sink and rise between rounds; when they have sunk the next round is set up.
void moveWalls(float dt)
{
    const float h0 = world().currentWallHeight;
    if (world().currentWallHeight == WALL_HEIGHT) return;
    if (world().inReset && !IsMazeEmpty(world().maze)) return;  // hold while an explosion runs
    world().currentWallHeight = static_cast<float>(world().currentWallHeight + 0.032 * dt);
    if (h0 < 0.0f && world().currentWallHeight >= 0.0f) changeRound();
    if (world().currentWallHeight > WALL_HEIGHT) world().currentWallHeight = WALL_HEIGHT;
}

// A player's command to their bomb: the walk and turn held (a bomb the computer drives steers
// itself below), then each press of the use key.
void applyCommand(Bomb* bomb, const PlayerCommand& command)
{
    if (!bomb->robot) bomb->motion = command.motion;
    for (int i = 0; i < std::min<int>(command.uses, MAX_USES_PER_TICK); ++i) useBombObject(bomb);
}

}  // namespace

GameEvents gameTick(float dt, const TickCommands& commands)
{
    // The bombs' contact spheres, taken before the first push moves the left bomb.
    float leftBombX = 0.0f, leftBombY = 0.0f, leftBombZ = 0.0f, leftRadius = 0.0f;
    float rightBombX = 0.0f, rightBombY = 0.0f, rightBombZ = 0.0f, rightRadius = 0.0f;

    Bomb* left = bombOf(LEFT_PLAYER);
    Bomb* right = bombOf(RIGHT_PLAYER);
    Maze* maze = world().maze;

    applyCommand(left, commands[LEFT_PLAYER]);
    applyCommand(right, commands[RIGHT_PLAYER]);
    removeEndedExplosions(maze);
    moveWalls(dt);
    if (left->robot) moveAI(left, maze);
    if (right->robot) moveAI(right, maze);
    bombAction(left);
    bombAction(right);
    KeepDistance(maze, left);
    KeepDistance(maze, right);
    getCollisionRegion(left, &leftBombX, &leftBombY, &leftBombZ, &leftRadius);
    getCollisionRegion(right, &rightBombX, &rightBombY, &rightBombZ, &rightRadius);
    collide(left, rightBombX, rightBombZ, rightRadius, 1, right);
    collide(right, leftBombX, leftBombZ, leftRadius, 1, left);
    // The cameras follow the bombs to where they now stand, and a lit fuse burns while its bomb
    // is in either player's view.
    followBombs();
    burnFuses(dt);
    endRoundIfNothingCanEndIt();
    return takeEvents();
}

GameEvents playInterval(int from, int now, const TickCommands& commands)
{
    TickCommands held = commands;
    GameEvents events;
    auto keep = [&events](GameEvents tick) { events.add(std::move(tick)); };
    for (; now - from > MAX_TICK_MILLIS; from += MAX_TICK_MILLIS) {
        HeldClock at(from + MAX_TICK_MILLIS);
        keep(gameTick(static_cast<float>(MAX_TICK_MILLIS), held));
        for (PlayerCommand& command : held) command.uses = 0;  // a press acts once
    }
    keep(gameTick(static_cast<float>(now - from), held));
    return events;
}

GameEvents advance(const FrameStep& step)
{
    GameEvents events;
    if (step.plays) events = playInterval(step.from, step.now, step.commands);
    if (step.viewsStep) stepViews(step.now);
    return events;
}

void walkBomb(Bomb* bomb, const Maze* maze, int from, int now)
{
    // A fuse that is out would set off the blast: this bomb only walks.
    const float fuse = bomb->fuse;
    const unsigned char burning = bomb->burning;
    bomb->fuse = 1.0f;
    bomb->burning = 0;
    bomb->lastActionTime = from;
    while (from < now) {
        from = now - from > MAX_TICK_MILLIS ? from + MAX_TICK_MILLIS : now;
        HeldClock at(from);
        bombAction(bomb);
        KeepOffWalls(maze, bomb);
    }
    bomb->fuse = fuse;
    bomb->burning = burning;
}
