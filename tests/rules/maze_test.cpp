// The maze: perfect-maze generation, keeping bombs off the walls, and the object queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "game/bomb.h"
#include "game/detonator.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"
#include "game/world.h"

namespace {

// A maze of the given size with every room closed, built without laying out items.
struct HandMaze : Maze {
    // The fields are set directly rather than through CreateMaze, so no items are laid out and
    // every room starts at 0, with all four walls closed.
    HandMaze(int x, int y)
    {
        sizeX = x;
        sizeY = y;
        hallWidth = 12.5f;
        rooms.assign(static_cast<size_t>(x * y), 0);
    }
    ~HandMaze()
    {
        // Takes out any objects a test linked. The contact test empties the list itself first,
        // since its probes live on the stack.
        RemoveObjects(this);
    }
    // Goes through FindOffset so the tests index rooms with the same layout as the maze code.
    Room& at(int x, int y) { return rooms[static_cast<size_t>(FindOffset(this, x, y))]; }
};

int countPassages(const Maze& maze)
{
    int passages = 0;
    // Each passage is counted once, from its +y or +x side; perfectMazeFault checks the matching
    // bit on the neighbour. Example: rooms {DIR_PLUS_X, DIR_MINUS_X} in a 2 x 1 maze give 1.
    for (Room r : maze.rooms) passages += ((r & DIR_PLUS_Y) ? 1 : 0) + ((r & DIR_PLUS_X) ? 1 : 0);
    return passages;
}

// Every check a perfect maze must pass; returns the first broken rule, or "" when all hold.
std::string perfectMazeFault(HandMaze& m)
{
    for (int y = 0; y < m.sizeY; ++y) {
        for (int x = 0; x < m.sizeX; ++x) {
            const Room r = m.at(x, y);
            // Every open side needs a neighbour inside the grid whose facing side is open too.
            if ((r & DIR_PLUS_Y) && (y + 1 == m.sizeY || !(m.at(x, y + 1) & DIR_MINUS_Y))) return "+y side";
            if ((r & DIR_MINUS_Y) && (y == 0 || !(m.at(x, y - 1) & DIR_PLUS_Y))) return "-y side";
            if ((r & DIR_PLUS_X) && (x + 1 == m.sizeX || !(m.at(x + 1, y) & DIR_MINUS_X))) return "+x side";
            if ((r & DIR_MINUS_X) && (x == 0 || !(m.at(x - 1, y) & DIR_PLUS_X))) return "-x side";
            // Only a 1 x 1 maze may have a room with no opening.
            if (m.sizeX * m.sizeY > 1 && r == 0) return "closed room";
        }
    }
    // A tree over n rooms has exactly n - 1 passages. With the connectivity check below, this
    // rules out loops; a 16 x 16 maze needs 255.
    if (countPassages(m) != m.sizeX * m.sizeY - 1) return "passage count";
    std::vector<bool> seen(m.rooms.size());
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    int reached = 0;
    while (!open.empty()) {
        int x, y;
        // Breadth-first walk from offset 0. FindRoom turns each queued offset back into x and y.
        FindRoom(&m, open.front(), &x, &y);
        open.pop();
        ++reached;
        const Room r = m.at(x, y);
        const int steps[4][3] = {{DIR_PLUS_Y, 0, 1}, {DIR_MINUS_Y, 0, -1}, {DIR_PLUS_X, 1, 0}, {DIR_MINUS_X, -1, 0}};
        for (const auto& s : steps) {
            if (!(r & s[0])) continue;
            // The side checks above already hold, so x + s[1] and y + s[2] stay in the grid.
            const int next = FindOffset(&m, x + s[1], y + s[2]);
            if (!seen[static_cast<size_t>(next)]) {
                seen[static_cast<size_t>(next)] = true;
                open.push(next);
            }
        }
    }
    return reached == m.sizeX * m.sizeY ? "" : "not connected";
}

TEST(MazeGeneration, PerfectMazesOfManySizesAndSeeds)
{
    // The sizes include a single column, a single row and a 2 x 2 grid.
    const int sizes[][2] = {{16, 16}, {5, 3}, {1, 7}, {9, 1}, {2, 2}};
    for (const auto& size : sizes) {
        HandMaze m(size[0], size[1]);
        for (unsigned int seed = 1; seed <= 40; ++seed) {
            gameSrand(seed);
            const long before = gameRandCalls();
            BuildMaze(&m);
            ASSERT_EQ(perfectMazeFault(m), "") << size[0] << "x" << size[1] << " seed " << seed;
            // One draw per opened passage, so a 5 x 3 maze takes 14 calls. A seed thus always uses
            // the same stretch of the sequence.
            ASSERT_EQ(gameRandCalls() - before, size[0] * size[1] - 1) << "one draw per passage";
        }
    }
}

TEST(MazeGeneration, OneRoomHasFourWallsAndDrawsNothing)
{
    HandMaze m(1, 1);
    const long before = gameRandCalls();
    BuildMaze(&m);
    // One room has no passage to open, so it stays 0 and nothing is drawn.
    EXPECT_EQ(m.at(0, 0), 0);
    EXPECT_EQ(gameRandCalls(), before);
}

TEST(MazeGeneration, RebuildWipesAndContinuesTheSequence)
{
    HandMaze m(16, 16);
    gameSrand(7);
    BuildMaze(&m);
    const std::vector<Room> first = m.rooms;
    // The second build does not reseed. The grid is cleared and rebuilt into another perfect maze
    // from the continued sequence.
    BuildMaze(&m);
    EXPECT_NE(m.rooms, first);
    EXPECT_EQ(perfectMazeFault(m), "");
}

TEST(MazeGeneration, GridTooLargeForItsIndicesKeepsItsWalls)
{
    HandMaze m(200, 200);
    // The rooms are preset to DIR_PLUS_X so that a failed build can be seen to have left them as
    // they were.
    std::fill(m.rooms.begin(), m.rooms.end(), DIR_PLUS_X);
    ::testing::internal::CaptureStdout();
    // 200 x 200 is 40000 rooms. The message goes to standard output without a newline, and the
    // grid is not changed.
    BuildMaze(&m);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unable to build maze, out of memory!");
    EXPECT_EQ(m.at(123, 45), DIR_PLUS_X);
}

TEST(MazeGeneration, OpenWallRefusesTheBorderAndBadDirections)
{
    HandMaze m(2, 2);
    struct Case { int x, y, direction; };
    // The first four cases step off the 2 x 2 grid. 15 is all four sides together, so 3 holds two
    // direction bits and 16 holds none of them.
    for (const Case c : {Case{0, 1, DIR_PLUS_Y}, Case{0, 0, DIR_MINUS_Y}, Case{1, 0, DIR_PLUS_X},
                         Case{0, 0, DIR_MINUS_X}, Case{0, 0, 3}, Case{0, 0, 16}}) {
        int x = c.x, y = c.y;
        // A refused opening returns -1 and leaves x, y and every room untouched.
        EXPECT_EQ(OpenWall(&m, &x, &y, c.direction), -1);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(m.rooms, std::vector<Room>(4, 0));
    int x = 0, y = 0;
    // Success returns 0, moves x into the neighbour and sets the side bit on both rooms.
    EXPECT_EQ(OpenWall(&m, &x, &y, DIR_PLUS_X), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(m.at(0, 0), DIR_PLUS_X);
    EXPECT_EQ(m.at(1, 0), DIR_MINUS_X);
}

TEST(MazeCreation, RefusesNarrowHallsAndEmptySizes)
{
    ::testing::internal::CaptureStdout();
    // A hall width of 2.0 is refused with a message, while 2.0001 is accepted below. A zero or
    // negative size gives nullptr silently.
    EXPECT_EQ(CreateMaze(16, 16, 2.0f), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Hey! I need more hall width, no maze created!");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CreateMaze(0, 16, 12.5f), nullptr);
    EXPECT_EQ(CreateMaze(16, -1, 12.5f), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    Maze* m = CreateMaze(3, 4, 2.0001f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetSizeX(m), 3);
    EXPECT_EQ(GetSizey(m), 4);
    EXPECT_EQ(countPassages(*m), 11);
    // RemoveObjects runs before DeleteMaze, as in roomsFor below.
    EXPECT_EQ(m->count, 4) << "the first round's items are laid out";
    RemoveObjects(m);
    DeleteMaze(m);
}

// KABLOR_SEED names the first maze: the same number gives the same maze, another number another
// one; a value that is not a number from 0 to 4294967295 is said on standard error and the maze
// is made all the same.
TEST(MazeCreation, SeedFromTheEnvironment)
{
    struct Unset {
        // Clears KABLOR_SEED however the test ends, so later mazes are not built from a seed left
        // here.
        ~Unset() { unsetenv("KABLOR_SEED"); }
    } unset;
    // Builds a 16 x 16 maze under the given seed, then returns its rooms and what was written to
    // standard error. The maze is freed at once.
    auto roomsFor = [](const char* seed) {
        setenv("KABLOR_SEED", seed, 1);
        ::testing::internal::CaptureStderr();
        Maze* m = CreateMaze(16, 16, 12.5f);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(m, nullptr);
        std::vector<int> rooms;
        if (m) {
            rooms.assign(m->rooms.begin(), m->rooms.end());
            RemoveObjects(m);
            DeleteMaze(m);
        }
        return std::make_pair(rooms, said);
    };
    const auto first = roomsFor("262");
    EXPECT_EQ(first.second, "");
    EXPECT_EQ(roomsFor("262").first, first.first) << "the same seed, the same maze";
    EXPECT_NE(roomsFor("263").first, first.first);
    EXPECT_EQ(roomsFor("4294967295").second, "");
    // The refused values are trailing text, a sign, a leading space, one past the top, a value too
    // large for 64 bits and a word. Each still yields a full 256-room maze.
    for (const char* bad : {"12x", "-1", "+5", " 7", "4294967296", "99999999999999999999999", "maze"}) {
        const auto made = roomsFor(bad);
        EXPECT_EQ(made.first.size(), 256u) << bad;
        EXPECT_NE(made.second.find("KABLOR_SEED must be a number from 0 to 4294967295"),
                  std::string::npos) << bad << ": " << made.second;
    }
}

// KeepDistance on room (1, 1) of a 3 x 3 maze, with the game's bomb radius of 1.8. The free
// area of that room runs from xMin to xMax and zMin to zMax.
struct WallContact : ::testing::Test {
    HandMaze m{3, 3};
    Bomb* bomb = nullptr;
    // Room (1, 1) spans 12.5 to 25 on each axis, so the free area runs from 12.5 + 0.5 + 2.43 =
    // 15.43 to 25 - 0.5 - 2.43 = 22.07.
    const float xMin = static_cast<float>(1 * 12.5f + 0.5 + 2.43f);
    const float xMax = static_cast<float>(2 * 12.5f - 0.5 - 2.43f);
    const float zMin = xMin;
    const float zMax = xMax;
    void SetUp() override
    {
        const Color c = AZURE;
        // The bomb starts at 18.75, 18.75, the middle of room (1, 1).
        bomb = initBomb(1.8f, c.data(), 60, 60.0f, 18.75f, 18.75f, 0, 17.6f, 360, 0, HARD);
    }
    void TearDown() override { freeBomb(bomb); }
};

TEST_F(WallContact, WallsAndCornerPosts)
{
    struct Case {
        const char* what;
        Room room;
        float x, z;
        float expectX, expectZ;
        int moved;
    };
    const float mid = 18.75f;
    // A closed side clamps the bomb to its limit, and an open side lets it pass. Where two open
    // sides meet, the corner post pushes along the axis with the smaller overshoot: 0.2 on x beats
    // 0.3 on z, and a tie goes to z.
    const Case cases[] = {
        {"middle of a closed room", 0, mid, mid, mid, mid, 0},
        {"past a closed +z wall", 0, mid, zMax + 0.1f, mid, zMax, 1},
        {"past an open +z side", DIR_PLUS_Y, mid, zMax + 0.1f, mid, zMax + 0.1f, 0},
        {"past a closed -z wall", DIR_PLUS_Y, mid, zMin - 0.5f, mid, zMin, 1},
        {"past a closed +x wall", 0, xMax + 1.0f, mid, xMax, mid, 1},
        {"past a closed -x wall", DIR_PLUS_X, xMin - 1.0f, mid, xMin, mid, 1},
        {"corner post: the smaller overshoot wins", DIR_PLUS_Y | DIR_MINUS_X, xMin - 0.2f, zMax + 0.3f,
         xMin, zMax + 0.3f, 1},
        {"corner post: a tie pushes along z", DIR_PLUS_Y | DIR_MINUS_X, xMin - 0.25f, zMax + 0.25f,
         xMin - 0.25f, zMax, 1},
        {"corner post in a room open all round", 15, xMax + 0.5f, zMin - 0.1f, xMax + 0.5f, zMin, 1},
        {"a closed wall and the corner on one tick", 0, xMax + 0.3f, zMax + 0.2f, xMax, zMax, 1},
    };
    for (const Case& c : cases) {
        // Only room (1, 1) changes per case; the rooms around it stay closed.
        m.at(1, 1) = c.room;
        bomb->x = c.x;
        bomb->z = c.z;
        EXPECT_EQ(KeepDistance(&m, bomb), c.moved) << c.what;
        EXPECT_FLOAT_EQ(bomb->x, c.expectX) << c.what;
        EXPECT_FLOAT_EQ(bomb->z, c.expectZ) << c.what;
    }
}

TEST_F(WallContact, OutsideTheMazeComesBackInsideTheBorder)
{
    m.at(0, 1) = DIR_PLUS_X;
    bomb->x = -0.2f;
    bomb->z = 18.75f;
    EXPECT_EQ(KeepDistance(&m, bomb), 1);
    // -0.2 is first pulled inside the border, then the closed -x wall of room (0, 1) clamps it to
    // 0.5 + 2.43 = 2.93.
    EXPECT_FLOAT_EQ(bomb->x, static_cast<float>(0.5 + 2.43f)) << "border, then the closed -x wall of column 0";
    bomb->x = 1e9f;  // after an absurdly long tick
    bomb->z = -1e9f;
    KeepDistance(&m, bomb);
    // The 3 x 3 maze is 37.5 wide, so even huge overshoots end up inside it.
    EXPECT_LT(bomb->x, 37.5f);
    EXPECT_GT(bomb->z, 0.0f);
}

// An object that records each contact and answers with a fixed result.
struct Probe : Object {
    int touches = 0;
    short answer = 0;
    Probe(float px, float pz, short result)
    {
        x = px;
        z = pz;
        radius = 1.0f;
        answer = result;
        // The lambda captures nothing; it casts self back to Probe to count the touch and return
        // the fixed answer.
        collideAction = [](Object* self, Bomb*) -> short {
            auto* probe = static_cast<Probe*>(self);
            probe->touches++;
            return probe->answer;
        };
    }
};

TEST_F(WallContact, ObjectContactsStopOnANonZeroAnswer)
{
    m.at(1, 1) = 15;
    Probe first(18.75f, 18.75f, 0), second(19.0f, 18.75f, 1), third(18.5f, 18.75f, 0),
        far(30.0f, 30.0f, 0);
    // Linking in reverse gives the order first, second, third, far, so the walk meets second
    // before third.
    for (Probe* p : {&far, &third, &second, &first}) linkList(&m, p);  // list: first, second, third, far
    KeepDistance(&m, bomb);
    EXPECT_EQ(first.touches, 1);
    EXPECT_EQ(second.touches, 1);
    // third is within reach, but the walk ends at second's answer of 1. far is out of reach in any
    // case.
    EXPECT_EQ(third.touches, 0) << "the walk stops after a non-zero answer";
    EXPECT_EQ(far.touches, 0);

    bomb->enabled = 0;
    KeepDistance(&m, bomb);
    EXPECT_EQ(first.touches, 1) << "an exploded bomb touches nothing";
    // The probes live on the stack, so the list is emptied by hand before HandMaze's destructor
    // calls RemoveObjects.
    m.head = nullptr;
    m.count = 0;
}

TEST(MazeQueries, FindGoalLooksForTheOtherPlayersDetonator)
{
    HandMaze m(16, 16);
    const Color left = CARDINAL, right = AZURE;
    Bomb* bomb = initBomb(1.8f, left.data(), 60, 60.0f, 6.25f, 6.25f, 0, 17.6f, 360, 0, HARD);
    Detonator* own = CreateDetonator(left.data());
    Detonator* theirs = CreateDetonator(right.data());
    linkList(&m, theirs);
    linkList(&m, own);
    // own is at the head of the list, but it has the bomb's colour, so FindGoal passes it and
    // returns theirs.
    EXPECT_EQ(FindGoal(&m, bomb), theirs);

    Bomb* twin = initBomb(1.8f, right.data(), 60, 60.0f, 6.25f, 6.25f, 0, 17.6f, 360, 0, HARD);
    EXPECT_EQ(FindGoal(&m, twin), own);

    const Game saved = thisGame;
    // With thisGame.detonators at 0 no goal is given. thisGame is shared by all tests, so it is
    // saved and restored.
    thisGame.detonators = 0;
    EXPECT_EQ(FindGoal(&m, bomb), nullptr);
    thisGame = saved;

    unlinkList(&m, theirs);  // picked up by the other bomb
    EXPECT_EQ(FindGoal(&m, bomb), nullptr);
    // theirs is no longer in the list, so the test deletes it itself.
    delete theirs;
    Color sameRgb = left;
    sameRgb[3] = 0.9f;  // alpha is not compared
    // own now differs from the bomb's colour only in alpha. It still counts as the bomb's own, so
    // no goal is found.
    own->color = sameRgb;
    EXPECT_EQ(FindGoal(&m, bomb), nullptr);
    freeBomb(bomb);
    freeBomb(twin);
}

}  // namespace
