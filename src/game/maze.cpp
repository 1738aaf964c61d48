/*
 * Generates the maze as a grid of rooms whose bit flags mark open sides. The walls are carved by a
 * depth-first walk that keeps a stack of room offsets and picks among unvisited neighbours with
 * the game's generator, and then the round's items are laid into the maze's object list. Seeding
 * comes first, so one seed fixes both the walls and the item positions. Each tick, KeepOffWalls
 * pushes a bomb back into the free part of the room it entered in, and KeepDistance adds the
 * contact actions of the objects near where the bomb stood before that push.
 */
#include "game/maze.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "game/bomb.h"
#include "game/detonator.h"
#include "game/match.h"
#include "base/options.h"
#include "base/random.h"
#include "game/scissors.h"
#include "game/world.h"

std::optional<unsigned int> givenGameSeed()
{
    const char* given = std::getenv("KABLOR_SEED");
    // Checking the first character rejects what strtoull would otherwise accept, such as leading
    // spaces or a sign: "-1" would wrap to a huge value.
    if (!given || *given < '0' || *given > '9') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(given, &end, 10);
    // Trailing text ("12x"), an out-of-range error and values over 32 bits ("4294967296") all fall
    // back to no seed.
    if (*end != '\0' || errno != 0 || value > 0xffffffffULL) return std::nullopt;
    return static_cast<unsigned int>(value);
}

namespace {

// The seed of the first maze: the time, so that every game starts in a new maze, unless
// KABLOR_SEED gives one. The end-to-end tests use it to play a known maze whose first round
// ends soon; one that is not such a number is said and left unused.
unsigned int firstMazeSeed()
{
    if (const auto seed = givenGameSeed()) return *seed;
    // An unset or empty variable falls to the time silently; only a non-empty bad value is
    // reported.
    if (const char* given = std::getenv("KABLOR_SEED"); given && *given)
        std::fprintf(stderr, "Kablor: KABLOR_SEED must be a number from 0 to 4294967295, not \"%.40s\"; "
                             "the maze is chosen at random.\n", given);
    return static_cast<unsigned int>(std::time(nullptr));
}

}  // namespace

Maze* CreateMaze(int sizeX, int sizeY, float hallWidth)
{
    // The negated test also turns away a NaN width.
    if (!(static_cast<double>(hallWidth) > 2.0)) {
        std::printf("Hey! I need more hall width, no maze created!");
        return nullptr;
    }
    // The generator is seeded before the sizes are checked, so it is reseeded even when no maze is
    // made.
    gameSrand(firstMazeSeed());
    if (sizeX <= 0 || sizeY <= 0) return nullptr;

    Maze* maze = new (std::nothrow) Maze;
    if (!maze) return nullptr;
    maze->sizeX = sizeX;
    maze->sizeY = sizeY;
    maze->hallWidth = hallWidth;
    try {
        // The room count is multiplied in size_t so that large sides do not overflow int. Any
        // exception from the allocation frees the half-made maze.
        maze->rooms.assign(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY), 0);
    } catch (const std::exception&) {
        delete maze;
        return nullptr;
    }
    // If BuildMaze refuses the size, every room stays 0 with no open side.
    BuildMaze(maze);
    ReplaceObjects(maze);
    return maze;
}

void DeleteMaze(Maze* maze)
{
    delete maze;
}

int GetSizeX(const Maze* maze)
{
    return maze->sizeX;
}

int GetSizey(const Maze* maze)
{
    return maze->sizeY;
}

Room GetRoom(const Maze* maze, int x, int y)
{
    return maze->rooms[static_cast<size_t>(FindOffset(maze, x, y))];
}

int FindOffset(const Maze* maze, int x, int y)
{
    // Row-major: in a maze 16 wide, room (3, 2) is at offset 3 + 2·16 = 35.
    return x + y * maze->sizeX;
}

// The inverse of FindOffset: offset 35 in a maze 16 wide gives x 3, y 2.
void FindRoom(const Maze* maze, int index, int* x, int* y)
{
    *x = index % maze->sizeX;
    *y = index / maze->sizeX;
}

int EmptyRoom(const Maze* maze, int x, int y)
{
    return GetRoom(maze, x, y) == 0 ? 1 : 0;
}

// Sets the direction's bit here and the opposite bit on the neighbour, then moves x and y onto the
// neighbour. Returns the neighbour's flags from before, which are 0 when it was unvisited. Returns
// -1 with x and y unchanged for an edge or an unknown direction.
int OpenWall(Maze* maze, int* x, int* y, int direction)
{
    int nx = *x;
    int ny = *y;
    Room back = 0;
    switch (direction) {
    case DIR_PLUS_Y:
        if (*y + 1 >= maze->sizeY) return -1;
        ny = *y + 1;
        back = DIR_MINUS_Y;
        break;
    case DIR_MINUS_Y:
        if (*y <= 0) return -1;
        ny = *y - 1;
        back = DIR_PLUS_Y;
        break;
    case DIR_PLUS_X:
        if (*x + 1 >= maze->sizeX) return -1;
        nx = *x + 1;
        back = DIR_MINUS_X;
        break;
    case DIR_MINUS_X:
        if (*x <= 0) return -1;
        nx = *x - 1;
        back = DIR_PLUS_X;
        break;
    default:
        return -1;
    }
    Room& here = maze->rooms[static_cast<size_t>(FindOffset(maze, *x, *y))];
    Room& there = maze->rooms[static_cast<size_t>(FindOffset(maze, nx, ny))];
    const int before = there;
    here |= static_cast<Room>(direction);
    there |= back;
    *x = nx;
    *y = ny;
    return before;
}

void BuildMaze(Maze* maze)
{
    // Room indices are kept as signed 16-bit values: a larger grid cannot be generated.
    const long rooms = static_cast<long>(maze->sizeX) * maze->sizeY;
    std::vector<std::int16_t> stack;
    try {
        // Too many rooms is sent down the same failure path as running out of memory, because
        // offsets must fit in int16.
        if (rooms <= 0 || rooms > MAX_ROOMS) throw std::bad_alloc();
        stack.assign(static_cast<size_t>(rooms), 0);
    } catch (const std::exception&) {
        std::printf("Unable to build maze, out of memory!");
        return;
    }
    // EmptyRoom treats 0 as unvisited, so every room must be cleared before a rebuild can carve
    // anything.
    std::fill(maze->rooms.begin(), maze->rooms.end(), 0);

    int x = 0;
    int y = 0;
    int depth = 0;
    stack[depth++] = 0;
    for (;;) {
        int candidates[4];
        int k = 0;
        // The fixed order +Y, −Y, +X, −X means a given seed always yields the same maze.
        if (y + 1 < maze->sizeY && EmptyRoom(maze, x, y + 1)) candidates[k++] = DIR_PLUS_Y;
        if (y > 0 && EmptyRoom(maze, x, y - 1)) candidates[k++] = DIR_MINUS_Y;
        if (x + 1 < maze->sizeX && EmptyRoom(maze, x + 1, y)) candidates[k++] = DIR_PLUS_X;
        if (x > 0 && EmptyRoom(maze, x - 1, y)) candidates[k++] = DIR_MINUS_X;
        if (k > 0) {
            // For example, k = 3 and a draw of 7 pick candidates[1].
            const int direction = candidates[gameRand() % k];
            const int opened = OpenWall(maze, &x, &y, direction);
            // A room is pushed only on its first visit, so the stack never holds more than the
            // number of rooms.
            stack[depth++] = static_cast<std::int16_t>(FindOffset(maze, x, y));
            if (opened == -1) std::printf("Tried to open a bad wall!!!");
        } else {
            // Backtracking pops the current room and resumes from the room below it. Popping the
            // start ends the walk, with every room joined to the others by exactly one path.
            if (--depth == 0) break;
            FindRoom(maze, stack[depth - 1], &x, &y);
        }
    }
}

void ReplaceObjects(Maze* maze)
{
    // Items are laid out only if the sweep left the list empty. An object whose destroy leaves it
    // linked, as an explosion's does, means no new items this time.
    RemoveObjects(maze);
    if (!IsMazeEmpty(maze)) return;
    auto place = [maze](Object* item) {
        if (item) linkList(maze, item);
    };
    // Detonators come first, left then right, then matches, then scissors. This order fixes which
    // generator draws each item uses.
    if (thisGame.detonators) {
        place(CreateDetonator(thisGame.leftColor.data()));
        place(CreateDetonator(thisGame.rightColor.data()));
    }
    for (int i = 0; i < thisGame.matches; ++i) place(CreateMatch());
    for (int i = 0; i < thisGame.scissors; ++i) place(CreateScissors());
}

int KeepOffWalls(const Maze* maze, Bomb* bomb)
{
    const float X = bomb->x;
    const float Z = bomb->z;
    const float w = maze->hallWidth;
    // The margin m is 1.35 times the bomb's radius, kept between the bomb and each wall.
    const float m = static_cast<float>(bomb->radius * 1.35);
    int moved = 0;
    auto setX = [&](float value) { bomb->x = value; moved = 1; };
    auto setZ = [&](float value) { bomb->z = value; moved = 1; };

    const float W = maze->sizeX * w;
    const float D = maze->sizeY * w;
    // A bomb outside the maze is first put 0.5 inside the edge. The room lookup and every later
    // test still read the position it entered with.
    if (X < 0) setX(0.5f);
    if (X >= W) setX(W - 0.5f);
    if (Z < 0) setZ(0.5f);
    if (Z >= D) setZ(D - 0.5f);

    // The room on entry, clamped into the grid when the bomb stood outside it.
    auto roomIndex = [](float position, float width, int size) {
        const float cell = position / width;
        if (!(cell >= 0.0f)) return 0;
        if (cell >= static_cast<float>(size)) return size - 1;
        return static_cast<int>(cell);
    };
    // For example, X = −3 yields room 0. Room 0 never has a −X opening, so the bomb then ends at
    // xMin.
    const int rx = roomIndex(X, w, maze->sizeX);
    const int ry = roomIndex(Z, w, maze->sizeY);
    const Room v = GetRoom(maze, rx, ry);

    // With a width of 12.5, radius 2 (m = 2.7) and rx = 1: xMin = 12.5 + 0.5 + 2.7 = 15.7 and xMax
    // = 25 − 0.5 − 2.7 = 21.8.
    const float xMin = static_cast<float>(rx * w + 0.5 + m);
    const float xMax = static_cast<float>((rx + 1) * w - 0.5 - m);
    const float zMin = static_cast<float>(ry * w + 0.5 + m);
    const float zMax = static_cast<float>((ry + 1) * w - 0.5 - m);

    // Only closed sides clamp; an open side lets the bomb move on toward the neighbouring room.
    if (!(v & DIR_PLUS_Y) && Z > zMax) setZ(zMax);
    if (!(v & DIR_MINUS_Y) && Z < zMin) setZ(zMin);
    if (!(v & DIR_PLUS_X) && X > xMax) setX(xMax);
    if (!(v & DIR_MINUS_X) && X < xMin) setX(xMin);

    // The corner posts stand whatever the room's sides; the smaller overshoot wins, Z on a tie.
    if (Z > zMax && X < xMin) {
        // For example, an overshoot of 0.3 in x against 0.5 in z moves x to xMin. Because the
        // entry position is read, a side clamp above may already have moved the other axis.
        if (xMin - X < Z - zMax) setX(xMin); else setZ(zMax);
    } else if (Z > zMax && X > xMax) {
        if (X - xMax < Z - zMax) setX(xMax); else setZ(zMax);
    } else if (Z < zMin && X > xMax) {
        if (X - xMax < zMin - Z) setX(xMax); else setZ(zMin);
    } else if (Z < zMin && X < xMin) {
        if (xMin - X < zMin - Z) setX(xMin); else setZ(zMin);
    }

    return moved;
}

// The contact distance includes y and is measured from the position before the clamp. A disabled
// bomb is still kept off the walls but touches nothing.
int KeepDistance(Maze* maze, Bomb* bomb)
{
    // The contacts are those of the place the bomb stood before the walls pushed it.
    const float X = bomb->x;
    const float Y = bomb->y;
    const float Z = bomb->z;
    const float m = static_cast<float>(bomb->radius * 1.35);
    const int moved = KeepOffWalls(maze, bomb);
    if (bomb->enabled) {
        for (Object* o = maze->head; o;) {
            // The next link is saved first because a contact action may unlink the object, as a
            // match's does.
            Object* next = o->next;
            const float dx = X - o->x;
            const float dy = Y - o->y;
            const float dz = Z - o->z;
            const float reach = o->radius + m;
            // Squared distances are compared, so no square root is taken.
            if (dx * dx + dy * dy + dz * dz < reach * reach && o->collideAction) {
                if (o->collideAction(o, bomb) != 0) break;
            }
            o = next;
        }
    }
    return moved;
}

void RemoveObjects(Maze* maze)
{
    // The next link is read before destroy, which may delete the object. Objects with no destroy
    // stay in the list.
    for (Object* o = maze->head; o;) {
        Object* next = o->next;
        if (o->destroy) o->destroy(o);
        o = next;
    }
}

int IsMazeEmpty(const Maze* maze)
{
    return maze->head == nullptr ? 1 : 0;
}

Object* FindGoal(Maze* maze, const Bomb* bomb)
{
    if (!thisGame.detonators) return nullptr;
    // Returns the first detonator of another colour in list order, which puts the most recently
    // linked object first. Returns null when detonators are off or none is left.
    for (Object* o = maze->head; o; o = o->next) {
        if (o->type == DETONATOR && !sameColor(static_cast<Detonator*>(o)->color, bomb->color))
            return o;
    }
    return nullptr;
}
