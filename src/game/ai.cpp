#include "game/ai.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/bomb.h"
#include "game/maze.h"
#include "game/object.h"

namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Computer opponent: route search

namespace {

bool isDirection(int direction)
{
    return direction == DIR_PLUS_Y || direction == DIR_MINUS_Y || direction == DIR_PLUS_X ||
           direction == DIR_MINUS_X;
}

int look(const Maze* maze, int x, int y, int side)
{
    return (GetRoom(maze, x, y) & side) ? 1 : 0;
}

void freeNodes(PathNode* list)
{
    while (list) delete removeNodeFromFront(&list);
}

PathNode* newNode(int x, int y, int direction)
{
    return new PathNode{x, y, static_cast<unsigned char>(direction), nullptr};
}

double roomCentre(int room)
{
    return ROOM_SIZE * (room + 0.5);
}

}  // namespace

PathNode* addNodeToFront(PathNode* node, PathNode** list)
{
    PathNode* old = *list;
    node->next = old;
    *list = node;
    return old;
}

PathNode* removeNodeFromFront(PathNode** list)
{
    PathNode* node = *list;
    *list = node->next;
    node->next = nullptr;
    return node;
}

int turnRight(int direction)
{
    switch (direction & 0xff) {
    case DIR_PLUS_Y: return DIR_PLUS_X;
    case DIR_MINUS_Y: return DIR_MINUS_X;
    case DIR_PLUS_X: return DIR_MINUS_Y;
    case DIR_MINUS_X: return DIR_PLUS_Y;
    }
    std::printf("AI error in turnRight: pathDirection is not a valid value %x\n", direction & 0xff);
    std::exit(1);
}

int turnLeft(int direction)
{
    switch (direction & 0xff) {
    case DIR_PLUS_Y: return DIR_MINUS_X;
    case DIR_MINUS_Y: return DIR_PLUS_X;
    case DIR_PLUS_X: return DIR_PLUS_Y;
    case DIR_MINUS_X: return DIR_MINUS_Y;
    }
    std::printf("AI error in turnLeft: pathDirection is not a valid value %x\n", direction & 0xff);
    std::exit(1);
}

int lookRight(const Maze* maze, int x, int y, int direction)
{
    return isDirection(direction) ? look(maze, x, y, turnRight(direction)) : 0;
}

int lookForward(const Maze* maze, int x, int y, int direction)
{
    return isDirection(direction) ? look(maze, x, y, direction) : 0;
}

int lookLeft(const Maze* maze, int x, int y, int direction)
{
    return isDirection(direction) ? look(maze, x, y, turnLeft(direction)) : 0;
}

void walkRobotForward(const Maze*, PathNode** walk, PathNode** route, int direction,
                      int difficulty)
{
    PathNode* node = newNode((*walk)->x, (*walk)->y, direction);
    switch (direction) {
    case DIR_PLUS_Y: node->y++; break;
    case DIR_MINUS_Y: node->y--; break;
    case DIR_PLUS_X: node->x++; break;
    case DIR_MINUS_X: node->x--; break;
    }
    addNodeToFront(node, walk);
    if (difficulty != 2) return;
    // The route stays free of dead ends: stepping back into the room below the top undoes it.
    PathNode* below = *route ? (*route)->next : nullptr;
    if (below && below->x == node->x && below->y == node->y) {
        delete removeNodeFromFront(route);
    } else {
        addNodeToFront(newNode(node->x, node->y, direction), route);
    }
}

namespace {

// The wall follower's walk from the bomb's room to the room of the point (gx, gz): on hard the
// direct path, on easy the whole walk; either way ending with the point's room once more.
PathNode* searchTowards(const Maze* maze, const Bomb* bomb, double gx, double gz)
{
    PathNode* walk = nullptr;
    PathNode* route = nullptr;
    const int startX = static_cast<int>(bomb->x / ROOM_SIZE);
    const int startY = static_cast<int>(bomb->z / ROOM_SIZE);
    addNodeToFront(newNode(startX, startY, DIR_PLUS_Y), &walk);
    if (bomb->difficulty == 2) addNodeToFront(newNode(startX, startY, DIR_PLUS_Y), &route);

    // A wall follower crosses each passage at most twice in a perfect maze.
    const long maxSteps = 2L * maze->sizeX * maze->sizeY;
    for (long steps = 0; steps < maxSteps; ++steps) {
        const PathNode* top = walk;
        const double dx = gx - roomCentre(top->x);
        const double dz = gz - roomCentre(top->y);
        if (std::sqrt(dx * dx + dz * dz) <= 6.25) break;
        const int d = top->pathDirection;
        int step;
        if (lookRight(maze, top->x, top->y, d)) step = turnRight(d);
        else if (lookForward(maze, top->x, top->y, d)) step = d;
        else if (lookLeft(maze, top->x, top->y, d)) step = turnLeft(d);
        else step = turnLeft(turnLeft(d));
        walkRobotForward(maze, &walk, &route, step, bomb->difficulty);
    }

    PathNode* goalNode = newNode(static_cast<int>(gx / ROOM_SIZE), static_cast<int>(gz / ROOM_SIZE),
                                 DIR_PLUS_Y);
    PathNode** kept = bomb->difficulty == 0 ? &walk : &route;
    addNodeToFront(goalNode, kept);
    PathNode* result = nullptr;
    while (*kept) addNodeToFront(removeNodeFromFront(kept), &result);
    freeNodes(walk);
    freeNodes(route);
    return result;
}

}  // namespace

PathNode* BombAISearch(Maze* maze, Bomb* bomb)
{
    const Object* goal = FindGoal(maze, bomb);
    if (!goal) {
        std::fputs("AI not available for this game type.\n", stderr);
        std::exit(1);
    }
    return searchTowards(maze, bomb, goal->x, goal->z);
}

// ---------------------------------------------------------------------------------------------
// Computer opponent: route following

namespace {

float headingTowards(float dx, float dz)
{
    return static_cast<float>(std::atan2(static_cast<double>(dx), static_cast<double>(dz)) * 180 / PI);
}

// Aims the bomb at the centre of its waypoint's room, taking the next node as the waypoint once
// the bomb is inside that room, and walks on. The route must not be empty.
void followRoute(Bomb* bomb)
{
    float tx = bomb->x;
    float tz = bomb->z;
    auto aimAtWaypoint = [&] {
        tx = static_cast<float>((bomb->waypoint->x + 0.5) * ROOM_SIZE);
        tz = static_cast<float>((bomb->waypoint->y + 0.5) * ROOM_SIZE);
    };
    if (bomb->waypoint) aimAtWaypoint();
    if (std::fabs(static_cast<double>(bomb->x - tx)) < 6.25 &&
        std::fabs(static_cast<double>(bomb->z - tz)) < 6.25) {
        delete bomb->waypoint;
        bomb->waypoint = removeNodeFromFront(&bomb->path);
        aimAtWaypoint();
    }
    bomb->heading = headingTowards(tx - bomb->x, tz - bomb->z);
    stopTurn(bomb);
    startWalk(bomb, MOTION_FORWARD);
}

int roomOf(float coordinate)
{
    return static_cast<int>(coordinate / ROOM_SIZE);
}

// With both bombs driven by the computer, both detonators carried and no fuse burning, neither
// has a detonator to go for and nothing else will end the round.
bool onlyAMatchCanEndTheRound(Maze* maze, const Bomb* bomb)
{
    const Bomb* other = otherBomb(bomb);
    if (!other || otherBomb(other) != bomb) return false;  // not one of the two bombs in play
    return bomb->robot && other->robot && bomb->enabled && other->enabled && !bomb->burning &&
           !other->burning && !FindGoal(maze, bomb) && !FindGoal(maze, other);
}

// Where a bomb with a match should go: to the other bomb while it carries one, otherwise to a
// match lying in the maze. False when there is no match to be had.
bool matchTarget(Maze* maze, const Bomb* bomb, float* x, float* z)
{
    if (bomb->rightHand && bomb->rightHand->type == MATCH) {
        const Bomb* other = otherBomb(bomb);
        *x = other->x;
        *z = other->z;
        return true;
    }
    for (const Object* o = maze->head; o; o = o->next) {
        if (o->type == MATCH) {
            *x = o->x;
            *z = o->z;
            return true;
        }
    }
    return false;
}

// The room a route leads to: its last node, or the waypoint once the route is used up.
const PathNode* routeEnd(const Bomb* bomb)
{
    const PathNode* end = bomb->waypoint;
    for (const PathNode* node = bomb->path; node; node = node->next) end = node;
    return end;
}

// Steers a computer bomb to a match and then into the other bomb, to light its fuse: the way
// a round ends that neither detonator can end. Routes are planned like the way to a
// detonator and planned again whenever the target is in another room than the route's end.
void fetchMatch(Bomb* bomb, Maze* maze)
{
    float tx, tz;
    if (!matchTarget(maze, bomb, &tx, &tz)) {
        resetAI(bomb);  // nothing left to light a fuse with: it stands and waits
    } else if (roomOf(bomb->x) == roomOf(tx) && roomOf(bomb->z) == roomOf(tz)) {
        freeNodes(bomb->path);
        bomb->path = nullptr;
        bomb->heading = headingTowards(tx - bomb->x, tz - bomb->z);
        stopTurn(bomb);
        startWalk(bomb, MOTION_FORWARD);
    } else {
        const PathNode* end = routeEnd(bomb);
        if (!bomb->path || end->x != roomOf(tx) || end->y != roomOf(tz)) {
            resetAI(bomb);
            bomb->path = searchTowards(maze, bomb, tx, tz);
        }
        followRoute(bomb);
    }
    bomb->fetchingMatch = 1;
}

}  // namespace

void moveAI(Bomb* bomb, Maze* maze)
{
    // A bomb sets out for a match only once both have walked their routes to the end and stand
    // still; it gives up, and stands, as soon as a fuse burns or a bomb has blown up.
    const bool onlyAMatch = onlyAMatchCanEndTheRound(maze, bomb);
    if (bomb->fetchingMatch && !onlyAMatch) resetAI(bomb);
    if (onlyAMatch) {
        const Bomb* other = otherBomb(bomb);
        if (bomb->fetchingMatch || (!bomb->path && (!other->path || other->fetchingMatch))) {
            fetchMatch(bomb, maze);
            return;
        }
    }
    if (bomb->path) {
        followRoute(bomb);
    } else if (const Object* goal = FindGoal(maze, bomb)) {
        bomb->heading = headingTowards(goal->x - bomb->x, goal->z - bomb->z);
        startWalk(bomb, MOTION_FORWARD);
    } else {
        stopWalk(bomb);
        stopTurn(bomb);
    }
}

void resetAI(Bomb* bomb)
{
    freeNodes(bomb->path);
    bomb->path = nullptr;
    delete bomb->waypoint;
    bomb->waypoint = nullptr;
    bomb->fetchingMatch = 0;
    stopTurn(bomb);
    stopWalk(bomb);
}
