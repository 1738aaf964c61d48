#include "game/ai.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <cstdint>
#include <vector>

#include "base/angles.h"
#include "base/clock.h"
#include "base/options.h"
#include "base/random.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/world.h"

namespace {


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
                      Difficulty difficulty)
{
    PathNode* node = newNode((*walk)->x, (*walk)->y, direction);
    switch (direction) {
    case DIR_PLUS_Y: node->y++; break;
    case DIR_MINUS_Y: node->y--; break;
    case DIR_PLUS_X: node->x++; break;
    case DIR_MINUS_X: node->x--; break;
    }
    addNodeToFront(node, walk);
    if (difficulty != HARD) return;
    // The route stays free of dead ends: stepping back into the room below the top undoes it.
    PathNode* below = *route ? (*route)->next : nullptr;
    if (below && below->x == node->x && below->y == node->y) {
        delete removeNodeFromFront(route);
    } else {
        addNodeToFront(newNode(node->x, node->y, direction), route);
    }
}

namespace {

int roomOf(double coordinate)
{
    return static_cast<int>(coordinate / ROOM_SIZE);
}

// The walker has come to the target (gx, gz): within half a room of the centre of the room it
// stands in, where items lie, or in the target's own room, where an off-centre target such as a
// waiting bomb stands.
bool walkerArrived(const PathNode* top, double gx, double gz)
{
    const double dx = gx - roomCentre(top->x);
    const double dz = gz - roomCentre(top->y);
    return std::sqrt(dx * dx + dz * dz) <= ROOM_SIZE / 2 || (top->x == roomOf(gx) && top->y == roomOf(gz));
}

// The room one step from (x, y) in `direction`.
void stepRoom(int direction, int* x, int* y)
{
    switch (direction) {
    case DIR_PLUS_Y: ++*y; break;
    case DIR_MINUS_Y: --*y; break;
    case DIR_PLUS_X: ++*x; break;
    case DIR_MINUS_X: --*x; break;
    }
}

int directionBetween(const PathNode* from, const PathNode* to)
{
    for (int d : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
        int x = from->x, y = from->y;
        stepRoom(d, &x, &y);
        if (x == to->x && y == to->y) return d;
    }
    return 0;
}

int backOf(int direction)
{
    return turnLeft(turnLeft(direction));
}

// A wrong turn from the junction `at` into the side passage `side`: up to WRONG_TURN_ROOMS rooms
// in, taking a side of its own at random where the passage branches, and back out the same way
// to the junction. Inserted after `at`.
void takeWrongTurn(const Maze* maze, PathNode* at, int side)
{
    std::vector<PathNode*> in;
    int x = at->x, y = at->y, d = side;
    for (int rooms = 0; rooms < WRONG_TURN_ROOMS; ++rooms) {
        stepRoom(d, &x, &y);
        in.push_back(newNode(x, y, d));
        int onward[3];
        int count = 0;
        for (int next : {turnRight(d), d, turnLeft(d)})
            if (look(maze, x, y, next)) onward[count++] = next;
        if (count == 0) break;  // a dead end: back from here
        d = onward[static_cast<int>(world().computerChoices.fraction() * count)];
    }
    // In, then the same rooms back out, ending in the junction again.
    PathNode* after = at->next;
    PathNode** tail = &at->next;
    auto append = [&tail](PathNode* node) {
        *tail = node;
        tail = &node->next;
    };
    for (PathNode* node : in) append(node);
    for (int i = static_cast<int>(in.size()) - 2; i >= -1; --i) {
        const PathNode* from = in[static_cast<std::size_t>(i + 1)];
        const int back = backOf(from->pathDirection);
        append(i >= 0 ? newNode(in[static_cast<std::size_t>(i)]->x, in[static_cast<std::size_t>(i)]->y, back)
                      : newNode(at->x, at->y, back));
    }
    *tail = after;
}

// The medium level's route: the direct one, with now and then a wrong turn into a side passage
// at a junction on the way (at most one per junction, none in the target's room).
void addWrongTurns(const Maze* maze, PathNode* route)
{
    const PathNode* previous = nullptr;
    for (PathNode* node = route; node && node->next; ) {
        PathNode* next = node->next;
        const int ahead = directionBetween(node, next);
        if (ahead == 0) break;  // the target's room twice: the route's end
        const int behind = previous ? directionBetween(node, previous) : 0;
        for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
            if (side == ahead || side == behind || !look(maze, node->x, node->y, side)) continue;
            if (world().computerChoices.fraction() < WRONG_TURN_CHANCE) {
                takeWrongTurn(maze, node, side);
                break;
            }
        }
        previous = node;
        node = next;
        // Skip the wrong turn's rooms: `next` is still the room after the junction.
        while (previous->next != next) previous = previous->next;
    }
}

// The wall follower's walk from the bomb's room to the room of the point (gx, gz): on hard the
// direct path, on medium the direct path with now and then a wrong turn, on easy the whole
// walk; each ending with the point's room once more.
PathNode* searchTowards(const Maze* maze, const Bomb* bomb, double gx, double gz)
{
    const Difficulty level = bomb->difficulty == HARD || bomb->difficulty == MEDIUM ? HARD : EASY;
    PathNode* walk = nullptr;
    PathNode* route = nullptr;
    const int startX = static_cast<int>(bomb->x / ROOM_SIZE);
    const int startY = static_cast<int>(bomb->z / ROOM_SIZE);
    addNodeToFront(newNode(startX, startY, DIR_PLUS_Y), &walk);
    if (level == HARD) addNodeToFront(newNode(startX, startY, DIR_PLUS_Y), &route);

    // A wall follower crosses each passage at most twice in a perfect maze.
    const long maxSteps = 2L * maze->sizeX * maze->sizeY;
    for (long steps = 0; steps < maxSteps && !walkerArrived(walk, gx, gz); ++steps) {
        const PathNode* top = walk;
        const int d = top->pathDirection;
        int step;
        if (lookRight(maze, top->x, top->y, d)) step = turnRight(d);
        else if (lookForward(maze, top->x, top->y, d)) step = d;
        else if (lookLeft(maze, top->x, top->y, d)) step = turnLeft(d);
        else step = turnLeft(turnLeft(d));
        walkRobotForward(maze, &walk, &route, step, level);
    }

    PathNode* goalNode = newNode(roomOf(gx), roomOf(gz), DIR_PLUS_Y);
    PathNode** kept = level == EASY ? &walk : &route;
    addNodeToFront(goalNode, kept);
    PathNode* result = nullptr;
    while (*kept) addNodeToFront(removeNodeFromFront(kept), &result);
    freeNodes(walk);
    freeNodes(route);
    if (bomb->difficulty == MEDIUM) addWrongTurns(maze, result);
    return result;
}

}  // namespace

void seedComputerChoices(std::uint64_t seed)
{
    world().computerChoices.seed(seed);
}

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

bool holdsMatch(const Bomb* bomb)
{
    return bomb->rightHand && bomb->rightHand->type == MATCH;
}

// The other bomb in play, or null when `bomb` is not one of the two.
const Bomb* rivalOf(const Bomb* bomb)
{
    const Bomb* other = otherBomb(bomb);
    if (!other || otherBomb(other) != bomb) return nullptr;
    return other;
}

// Head on against the other bomb, the two would push each other along the line between them for
// ever. A bomb with the other ahead of it, near and not far enough to the side to pass, heads
// instead for the point beside the other where it passes it: on its right (so two bombs meeting
// head on pass each other), or on its left when the other stands clearly to its right. The
// heading towards the bomb's own target gives the frame, so the choice holds until it has passed.
// Whether the bomb could stand with its centre at (x, z): within the maze, clear of the walls and
// corner posts of that room, and in its own room or one next to it through an open side.
bool canStandAt(const Maze* maze, const Bomb* bomb, double x, double z)
{
    if (!maze) return true;
    Bomb probe = *bomb;
    probe.x = static_cast<float>(x);
    probe.z = static_cast<float>(z);
    if (KeepOffWalls(maze, &probe)) return false;
    const int bx = roomOf(bomb->x), bz = roomOf(bomb->z), px = roomOf(x), pz = roomOf(z);
    if (bx == px && bz == pz) return true;
    for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
        int nx = bx, nz = bz;
        stepRoom(side, &nx, &nz);
        if (nx == px && nz == pz) return look(maze, bx, bz, side) != 0;
    }
    return false;
}

void stepAsideIfHeadOn(Bomb* bomb)
{
    const Bomb* other = rivalOf(bomb);
    // A bomb with a match runs into the other gladly: that lights its fuse.
    if (!other || !other->enabled || holdsMatch(bomb)) return;
    if (bomb->sideStepsOffUntil - gameClock() > 0) return;
    const double passing = 1.33 * bomb->radius + 1.33 * other->radius + PASSING_GAP;
    const double h = bomb->heading * PI / 180;
    const double fx = std::sin(h), fz = std::cos(h);  // ahead
    const double rx = -fz, rz = fx;                     // to the right (a growing heading turns left)
    const double dx = other->x - bomb->x, dz = other->z - bomb->z;
    const double ahead = dx * fx + dz * fz;
    const double right = dx * rx + dz * rz;
    if (ahead <= 0.0 || ahead > passing + PASSING_LOOKAHEAD || std::fabs(right) >= passing) return;
    const double side = right > PASSING_GAP ? -passing : passing;
    // Where the point on that side lies in a wall and the other side's point is open, it passes
    // on the other side. With neither open (a passage), it aims at its own side all the same: the
    // walls hold it at their edge, where the two just pass; one that walks in place there stops
    // stepping aside for a while (watchForWalkingInPlace).
    const auto open = [&](double s) { return canStandAt(world().maze, bomb, other->x + s * rx, other->z + s * rz); };
    const double s = !open(side) && open(-side) ? -side : side;
    bomb->heading = headingTowards(static_cast<float>(dx + s * rx), static_cast<float>(dz + s * rz));
}

// A room on a junction: three or four open sides.
bool isJunction(const Maze* maze, int x, int y)
{
    int open = 0;
    for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) open += look(maze, x, y, side);
    return open >= 3;
}

void rejoinRouteIfPushedOff(Bomb* bomb, const Maze* maze);

// Aims the bomb at the centre of its waypoint's room, taking the next node as the waypoint once
// the bomb is inside that room, and walks on. The route must not be empty. On the medium level
// the bomb stands a moment in every junction it comes into before it goes on.
void followRoute(Bomb* bomb, const Maze* maze)
{
    float tx = bomb->x;
    float tz = bomb->z;
    auto aimAtWaypoint = [&] {
        tx = static_cast<float>((bomb->waypoint->x + 0.5) * ROOM_SIZE);
        tz = static_cast<float>((bomb->waypoint->y + 0.5) * ROOM_SIZE);
    };
    rejoinRouteIfPushedOff(bomb, maze);
    if (bomb->waypoint) aimAtWaypoint();
    if (std::fabs(static_cast<double>(bomb->x - tx)) < ROOM_SIZE / 2 &&
        std::fabs(static_cast<double>(bomb->z - tz)) < ROOM_SIZE / 2) {
        const bool hesitate = bomb->waypoint && bomb->difficulty == MEDIUM && !bomb->keepingAway &&
                              isJunction(maze, bomb->waypoint->x, bomb->waypoint->y);
        delete bomb->waypoint;
        bomb->waypoint = removeNodeFromFront(&bomb->path);
        aimAtWaypoint();
        if (hesitate) bomb->hesitateUntil = gameClock() + HESITATE_MILLIS;
    }
    bomb->heading = headingTowards(tx - bomb->x, tz - bomb->z);
    stepAsideIfHeadOn(bomb);
    stopTurn(bomb);
    startWalk(bomb, MOTION_FORWARD);
}

// The room a route leads to: its last node, or the waypoint once the route is used up.
const PathNode* routeEnd(const Bomb* bomb)
{
    const PathNode* end = bomb->waypoint;
    for (const PathNode* node = bomb->path; node; node = node->next) end = node;
    return end;
}

bool routeEndsIn(const Bomb* bomb, int x, int y)
{
    const PathNode* end = routeEnd(bomb);
    return end && end->x == x && end->y == y;
}

// Walks straight at (tx, tz), the target being in the bomb's own room.
void walkStraightAt(Bomb* bomb, float tx, float tz)
{
    freeNodes(bomb->path);
    bomb->path = nullptr;
    bomb->heading = headingTowards(tx - bomb->x, tz - bomb->z);
    stopTurn(bomb);
    startWalk(bomb, MOTION_FORWARD);
}

// Rooms by walking distance from one room: the order they are reached in and the room each is
// reached from. `closed` (an index, or -1) is a room the search does not pass through.
struct RoomsByDistance {
    std::vector<int> order;
    std::vector<int> from;  // -1 for the start and for rooms not reached
};

RoomsByDistance roomsByDistance(const Maze* maze, int x, int y, int closed)
{
    RoomsByDistance rooms;
    x = std::clamp(x, 0, maze->sizeX - 1);  // a bomb is always inside; be safe at the edge
    y = std::clamp(y, 0, maze->sizeY - 1);
    rooms.from.assign(static_cast<std::size_t>(maze->sizeX * maze->sizeY), -1);
    std::vector<bool> seen(rooms.from.size(), false);
    const int start = y * maze->sizeX + x;
    seen[static_cast<std::size_t>(start)] = true;
    rooms.order.push_back(start);
    for (std::size_t i = 0; i < rooms.order.size(); ++i) {
        const int room = rooms.order[i];
        if (room == closed && room != start) continue;
        const int rx = room % maze->sizeX, ry = room / maze->sizeX;
        for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
            if (!look(maze, rx, ry, side)) continue;
            int nx = rx, ny = ry;
            stepRoom(side, &nx, &ny);
            const int next = ny * maze->sizeX + nx;
            if (seen[static_cast<std::size_t>(next)]) continue;
            seen[static_cast<std::size_t>(next)] = true;
            rooms.from[static_cast<std::size_t>(next)] = room;
            rooms.order.push_back(next);
        }
    }
    return rooms;
}

// The direct route from the start of `rooms` to `target`, ending with the target's room twice
// like every route.
PathNode* routeTo(const Maze* maze, const RoomsByDistance& rooms, int target)
{
    PathNode* result = newNode(target % maze->sizeX, target / maze->sizeX, DIR_PLUS_Y);
    for (int room = target; room >= 0; room = rooms.from[static_cast<std::size_t>(room)]) {
        addNodeToFront(newNode(room % maze->sizeX, room / maze->sizeX, DIR_PLUS_Y), &result);
    }
    return result;
}

// Pushed by the other bomb out of the room it walked through into a neighbouring one, a bomb may
// find its waypoint's room no longer next to it through an open side, and would walk into a wall
// or a corner post for ever. It walks back to the waypoint's room by the direct way first.
void rejoinRouteIfPushedOff(Bomb* bomb, const Maze* maze)
{
    const PathNode* w = bomb->waypoint;
    if (!w) return;
    const int x = roomOf(bomb->x), y = roomOf(bomb->z);
    if (x == w->x && y == w->y) return;
    if (x < 0 || y < 0 || x >= maze->sizeX || y >= maze->sizeY) return;
    for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
        int nx = x, ny = y;
        stepRoom(side, &nx, &ny);
        if (look(maze, x, y, side) && nx == w->x && ny == w->y) return;
    }
    const RoomsByDistance rooms = roomsByDistance(maze, x, y, -1);
    const int target = w->y * maze->sizeX + w->x;
    if (rooms.from[static_cast<std::size_t>(target)] < 0) return;  // no way there
    PathNode* back = routeTo(maze, rooms, target);
    // The way back ends in the waypoint's room twice; the waypoint itself is the second.
    PathNode* last = back;
    while (last->next->next) last = last->next;
    delete last->next;
    last->next = bomb->waypoint;
    bomb->waypoint->next = bomb->path;
    bomb->path = back;
    bomb->waypoint = nullptr;
}

// Where a bomb keeps out of reach of the other's explosion: the nearest room by walking whose
// centre lies at least KEEP_AWAY_DISTANCE from the burning bomb, not passing through the burning
// bomb's room; with none to be reached, the reachable room farthest from it.
int safeRoom(const Maze* maze, const Bomb* bomb, const Bomb* burning, RoomsByDistance* rooms)
{
    const int closed = roomOf(burning->z) * maze->sizeX + roomOf(burning->x);
    *rooms = roomsByDistance(maze, roomOf(bomb->x), roomOf(bomb->z), closed);
    int farthest = rooms->order.front();
    double farthestDistance = -1.0;
    for (int room : rooms->order) {
        const double dx = roomCentre(room % maze->sizeX) - burning->x;
        const double dz = roomCentre(room / maze->sizeX) - burning->z;
        const double distance = std::sqrt(dx * dx + dz * dz);
        if (distance >= KEEP_AWAY_DISTANCE) return room;
        if (distance > farthestDistance) {
            farthest = room;
            farthestDistance = distance;
        }
    }
    return farthest;
}

// While the other bomb's fuse burns (it was this bomb that lit it: nobody else can), the bomb
// walks to a room out of reach of the coming explosion and waits at its centre; when the other
// bomb comes near, it moves on to another. A bomb with nothing left to do keeps out of the other's
// way the same way, rather than stand in a passage the other cannot get past (see moveAI).
void keepAway(Bomb* bomb, const Maze* maze, const Bomb* burning)
{
    if (!bomb->keepingAway) resetAI(bomb);
    bomb->keepingAway = 1;
    RoomsByDistance rooms;
    const int target = safeRoom(maze, bomb, burning, &rooms);
    const int tx = target % maze->sizeX, ty = target / maze->sizeX;
    if (!routeEndsIn(bomb, tx, ty)) {
        freeNodes(bomb->path);
        bomb->path = routeTo(maze, rooms, target);
        delete bomb->waypoint;
        bomb->waypoint = nullptr;
    }
    if (bomb->path) {
        followRoute(bomb, maze);
        return;
    }
    // In the safe room: to its centre, and stand.
    const float cx = static_cast<float>(roomCentre(tx));
    const float cz = static_cast<float>(roomCentre(ty));
    if (std::hypot(cx - bomb->x, cz - bomb->z) > 1.0f) {
        bomb->heading = headingTowards(cx - bomb->x, cz - bomb->z);
        stopTurn(bomb);
        startWalk(bomb, MOTION_FORWARD);
    } else {
        stopWalk(bomb);
        stopTurn(bomb);
    }
}

bool matchLiesIn(const Maze* maze, int x, int y)
{
    for (const Object* o = maze->head; o; o = o->next)
        if (o->type == MATCH && roomOf(o->x) == x && roomOf(o->z) == y) return true;
    return false;
}

// The match a bomb goes for: the one its route already leads to while it still lies there,
// otherwise the nearest by walking. False when no match lies in the maze.
bool matchToFetch(const Maze* maze, const Bomb* bomb, float* x, float* z)
{
    const PathNode* end = bomb->fetchingMatch ? routeEnd(bomb) : nullptr;
    const bool keep = end && matchLiesIn(maze, end->x, end->y);
    const RoomsByDistance rooms = roomsByDistance(maze, roomOf(bomb->x), roomOf(bomb->z), -1);
    for (int room : rooms.order) {
        const int rx = room % maze->sizeX, ry = room / maze->sizeX;
        if (keep && (rx != end->x || ry != end->y)) continue;
        for (const Object* o = maze->head; o; o = o->next) {
            if (o->type == MATCH && roomOf(o->x) == rx && roomOf(o->z) == ry) {
                *x = o->x;
                *z = o->z;
                return true;
            }
        }
    }
    return false;
}

// With its goal gone (the other player has picked up their own detonator), a bomb plays on with
// a match: it fetches one and brings it into the other bomb, to light its fuse. Its routes are
// planned like the way to a detonator, and planned again whenever the target is in another
// room than the route's end; in the target's room it walks straight at it.
void fetchMatch(Bomb* bomb, Maze* maze, const Bomb* rival)
{
    if (!bomb->fetchingMatch) resetAI(bomb);
    bomb->fetchingMatch = 1;
    float tx, tz;
    if (holdsMatch(bomb)) {
        tx = rival->x;
        tz = rival->z;
    } else if (!matchToFetch(maze, bomb, &tx, &tz)) {
        stopWalk(bomb);  // none to be had (moveAI keeps the bomb out of the way instead)
        stopTurn(bomb);
        return;
    }
    if (roomOf(bomb->x) == roomOf(tx) && roomOf(bomb->z) == roomOf(tz)) {
        walkStraightAt(bomb, tx, tz);
        stepAsideIfHeadOn(bomb);
        return;
    }
    // A route used up but for its last waypoint still leads there: planned again at every step,
    // it would send the bomb back to its own room's centre each time, and it would never arrive.
    if (!routeEndsIn(bomb, roomOf(tx), roomOf(tz))) {
        freeNodes(bomb->path);
        delete bomb->waypoint;
        bomb->waypoint = nullptr;
        bomb->path = searchTowards(maze, bomb, tx, tz);
    }
    followRoute(bomb, maze);
}

// Goes for the other player's detonator along the route, and straight at it once the route is
// used up. Coming back from another errand, it plans the way there again.
void goForGoal(Bomb* bomb, Maze* maze, const Object* goal)
{
    if (bomb->fetchingMatch || bomb->keepingAway) {
        resetAI(bomb);
        bomb->path = BombAISearch(maze, bomb);
    }
    if (bomb->path) {
        followRoute(bomb, maze);
    } else {
        bomb->heading = headingTowards(goal->x - bomb->x, goal->z - bomb->z);
        stepAsideIfHeadOn(bomb);
        startWalk(bomb, MOTION_FORWARD);
    }
}

// Whether the bomb has been held fast against the other bomb long enough to give way; keeps the
// count of how long they have touched.
bool heldFast(Bomb* bomb, const Bomb* rival)
{
    const float dx = rival->x - bomb->x, dz = rival->z - bomb->z;
    // Close enough to hold each other up; pushing and turning, two bombs held fast come apart
    // and touch again many times a second.
    const double touch = 1.33 * bomb->radius + 1.33 * rival->radius + HELD_FAST_GAP;
    const int now = gameClock();
    if (dx * dx + dz * dz > touch * touch) {
        bomb->touchingSince = -1;
        return false;
    }
    if (bomb->touchingSince < 0) bomb->touchingSince = now;
    const bool yields = !rival->robot || bomb == bombOf(LEFT_PLAYER);
    return yields && now - bomb->touchingSince >= STUCK_MILLIS;
}

// Withdraws towards the centre of the open neighbouring room farthest from the other bomb (not
// the other's own room), or straight away from the other bomb from a dead end.
void giveWay(Bomb* bomb, const Maze* maze, const Bomb* rival)
{
    const int x = roomOf(bomb->x), y = roomOf(bomb->z);
    float tx = bomb->x + (bomb->x - rival->x), tz = bomb->z + (bomb->z - rival->z);
    double farthest = -1.0;
    for (int side : {DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, DIR_MINUS_X}) {
        if (!look(maze, x, y, side)) continue;
        int nx = x, ny = y;
        stepRoom(side, &nx, &ny);
        if (nx == roomOf(rival->x) && ny == roomOf(rival->z)) continue;
        const double cx = roomCentre(nx), cz = roomCentre(ny);
        const double d = std::hypot(cx - rival->x, cz - rival->z);
        if (d > farthest) {
            farthest = d;
            tx = static_cast<float>(cx);
            tz = static_cast<float>(cz);
        }
    }
    bomb->heading = headingTowards(tx - bomb->x, tz - bomb->z);
    stopTurn(bomb);
    startWalk(bomb, MOTION_FORWARD);
}

// Whether the bomb, held fast, gives way once more: always to another computer bomb (of two, only
// the left one yields), to a person at most MAX_GIVE_WAYS times within a room's width of where it
// first did; then it pushes on. Counts the give-way it allows.
bool mayGiveWay(Bomb* bomb, const Bomb* rival)
{
    if (rival->robot) return true;
    if (bomb->givenWay == 0 || std::hypot(bomb->x - bomb->yieldX, bomb->z - bomb->yieldZ) > ROOM_SIZE) {
        bomb->givenWay = 0;
        bomb->yieldX = bomb->x;
        bomb->yieldZ = bomb->z;
    }
    if (bomb->givenWay >= MAX_GIVE_WAYS) return false;
    bomb->givenWay++;
    return true;
}

// Notes where the bomb stands; one that has walked in place for STUCK_MILLIS stops stepping
// aside for SIDE_STEPS_OFF_MILLIS.
void watchForWalkingInPlace(Bomb* bomb)
{
    const int now = gameClock();
    const bool walking = (bomb->motion & (MOTION_FORWARD | MOTION_BACKWARD)) != 0;
    if (!walking || std::hypot(bomb->x - bomb->stillX, bomb->z - bomb->stillZ) >= STILL_DISTANCE) {
        bomb->stillX = bomb->x;
        bomb->stillZ = bomb->z;
        bomb->stillSince = now;
    } else if (now - bomb->stillSince >= STUCK_MILLIS) {
        bomb->sideStepsOffUntil = now + SIDE_STEPS_OFF_MILLIS;
        bomb->stillSince = now;
    }
}

bool matchInMaze(const Maze* maze)
{
    for (const Object* o = maze->head; o; o = o->next)
        if (o->type == MATCH) return true;
    return false;
}

}  // namespace

void moveAI(Bomb* bomb, Maze* maze)
{
    const Bomb* rival = rivalOf(bomb);
    const bool inPlay = bomb->enabled && rival && rival->enabled;
    // With nothing left to do the bomb keeps out of the other's way, unless its own fuse burns
    // (the other keeps away from it; two bombs keeping away from each other could corner one) or
    // another computer bomb brings the last match (fleeing from it, the two would chase each other
    // for ever). From a person holding the last match it keeps away all the same: standing still
    // it would only wait to be lit.
    const bool nothingToDo = !FindGoal(maze, bomb) && !holdsMatch(bomb) && !matchInMaze(maze);
    const bool outOfTheWay =
        nothingToDo && rival && (!holdsMatch(rival) || !rival->robot) && !bomb->burning;
    watchForWalkingInPlace(bomb);
    if (inPlay && bomb->giveWayUntil - gameClock() > 0) {
        giveWay(bomb, maze, rival);
        return;
    }
    if (inPlay && heldFast(bomb, rival) && mayGiveWay(bomb, rival)) {
        bomb->giveWayUntil = gameClock() + GIVE_WAY_MILLIS;
        bomb->touchingSince = -1;
        giveWay(bomb, maze, rival);
        return;
    }
    if (inPlay && (rival->burning || outOfTheWay)) {
        keepAway(bomb, maze, rival);
        return;
    }
    if (bomb->hesitateUntil - gameClock() > 0) {
        stopWalk(bomb);
        stopTurn(bomb);
        return;
    }
    if (const Object* goal = FindGoal(maze, bomb)) {
        goForGoal(bomb, maze, goal);
    } else if (inPlay && !nothingToDo) {
        fetchMatch(bomb, maze, rival);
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
    bomb->keepingAway = 0;
    bomb->hesitateUntil = 0;
    bomb->touchingSince = -1;
    bomb->giveWayUntil = 0;
    bomb->givenWay = 0;
    bomb->stillSince = gameClock();
    bomb->sideStepsOffUntil = 0;
    stopTurn(bomb);
    stopWalk(bomb);
}
