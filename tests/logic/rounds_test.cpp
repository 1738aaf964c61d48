// Rounds through the game tick: a computer-driven bomb finding the other player's detonator in
// a generated maze, and the round change (walls hold while the blast runs, sink, the next round
// is set up once, the walls rise again).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "game/detonator.h"
#include "game/match.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "test_support.h"
#include "game/tick.h"
#include "game/round.h"
#include "game/sight.h"

namespace {

// The world of one test: made by createWorld on a known maze, torn down completely afterwards
// so that no round state carries over into the next test.
class RoundTest : public ::testing::Test {
protected:
    Game savedGame = thisGame;
    TestClock clock;
    CueRecorder cues;

    void startWorld(int players, int difficulty, unsigned seed)
    {
        thisGame.players = players;
        thisGame.leftDifficulty = difficulty;
        thisGame.rightDifficulty = difficulty;
        thisGame.detonators = 1;
        thisGame.matches = 1;
        thisGame.scissors = 1;
        clock.now = 0;  // a new bomb counts its first step from the clock's start
        createWorld();
        // Replace the time-seeded first maze by a known one, planned again the way a round does.
        gameSrand(seed);
        BuildMaze(maze);
        ReplaceObjects(maze);
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            if (bomb->robot != 1) continue;
            resetAI(bomb);
            bomb->path = BombAISearch(maze, bomb);
        }
    }

    void TearDown() override
    {
        for (Bomb** bomb : {&leftBomb, &rightBomb}) {
            if (!*bomb) continue;
            resetAI(*bomb);
            homeBomb(*bomb);  // destroys whatever it carries
            freeBomb(*bomb);
            *bomb = nullptr;
        }
        if (maze) {
            RemoveObjects(maze);
            endExplosions();
            DeleteMaze(maze);
            maze = nullptr;
        }
        inReset = 0;
        currentWallHeight = 8.0f;
        lScore = 0;
        rScore = 0;
        lCameraReset = 1;
        rCameraReset = 1;
        thisGame = savedGame;
    }

    // An explosion leaves the maze when its last frame has been drawn; without a display the
    // test stands for that moment by taking it out by hand.
    static int endExplosions()
    {
        int ended = 0;
        for (Object* o = maze->head; o;) {
            Object* next = o->next;
            if (o->type == EXPLOSION) {
                unlinkList(maze, o);
                delete o;
                ++ended;
            }
            o = next;
        }
        return ended;
    }

    static int countOf(int type)
    {
        int n = 0;
        for (const Object* o = maze->head; o; o = o->next) n += o->type == type;
        return n;
    }

    // One tick of `dt` ms; the clock moves with it only when the bombs should move.
    void tick(float dt, bool moveClock)
    {
        if (moveClock) clock.now += static_cast<int>(dt);
        gameTick(dt);
    }
};

struct NodeAt {
    int x, y;
    bool operator==(const NodeAt& o) const { return x == o.x && y == o.y; }
};

std::vector<NodeAt> nodesOf(const PathNode* list)
{
    std::vector<NodeAt> out;
    for (; list; list = list->next) out.push_back({list->x, list->y});
    return out;
}

void freeList(PathNode* list)
{
    while (list) delete removeNodeFromFront(&list);
}

// Where a bomb may stand after a tick: inside the maze and the wall clearance away from the
// closed sides and from the corner posts of its room. Empty when it does.
std::string outsideFreeArea(const Maze* maze, const Bomb* bomb)
{
    const float w = maze->hallWidth;
    const float m = static_cast<float>(bomb->radius * 1.35);
    const float x = bomb->x;
    const float z = bomb->z;
    std::ostringstream fault;
    fault << "bomb at (" << x << ", " << z << ") ";
    if (!(x >= 0.0f && x < maze->sizeX * w && z >= 0.0f && z < maze->sizeY * w))
        return fault.str() + "is outside the maze";
    const int rx = static_cast<int>(x / w);
    const int ry = static_cast<int>(z / w);
    const Room v = GetRoom(maze, rx, ry);
    const float slack = 1e-3f;
    const bool pastXMin = x < static_cast<float>(rx * w + 0.5 + m) - slack;
    const bool pastXMax = x > static_cast<float>((rx + 1) * w - 0.5 - m) + slack;
    const bool pastZMin = z < static_cast<float>(ry * w + 0.5 + m) - slack;
    const bool pastZMax = z > static_cast<float>((ry + 1) * w - 0.5 - m) + slack;
    fault << "in room (" << rx << ", " << ry << ") of value " << int(v) << " ";
    if (pastZMax && !(v & DIR_PLUS_Y)) return fault.str() + "touches the +z wall";
    if (pastZMin && !(v & DIR_MINUS_Y)) return fault.str() + "touches the -z wall";
    if (pastXMax && !(v & DIR_PLUS_X)) return fault.str() + "touches the +x wall";
    if (pastXMin && !(v & DIR_MINUS_X)) return fault.str() + "touches the -x wall";
    if ((pastZMax || pastZMin) && (pastXMax || pastXMin))
        return fault.str() + "touches a corner post";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Following a route through the real tick

using TickFollowing = RoundTest;

TEST_F(TickFollowing, AComputerBombReachesTheOtherDetonatorWithoutEnteringAWall)
{
    const float dt = 16.0f;
    for (int difficulty : {2, 0}) {
        for (bool rightIsRobot : {true, false}) {
            for (unsigned seed : {5u, 17u, 4242u}) {
                SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << ", "
                                                  << (rightIsRobot ? "right" : "left")
                                                  << " bomb, maze seed " << seed);
                startWorld(0, difficulty, seed);
                Bomb* robot = rightIsRobot ? rightBomb : leftBomb;
                Bomb* human = rightIsRobot ? leftBomb : rightBomb;
                resetAI(human);
                human->robot = 0;
                const size_t nodes = nodesOf(robot->path).size();
                ASSERT_GE(nodes, 2u);

                // About 44 ticks cross a room; allow half as much again per room on the route.
                const long bound = static_cast<long>(nodes + 2) * 66;
                long ticks = 0;
                int faults = 0;
                while (!inReset && ticks < bound) {
                    tick(dt, true);
                    ++ticks;
                    // A push by the other bomb is not the route's doing.
                    const float apart = std::hypot(robot->x - human->x, robot->z - human->z);
                    if (apart < 2 * 1.33f * 1.8f + 0.5f) continue;
                    const std::string fault = outsideFreeArea(maze, robot);
                    if (!fault.empty() && faults++ < 3)
                        ADD_FAILURE() << "tick " << ticks << ": " << fault;
                }
                EXPECT_TRUE(inReset) << "no round end after " << ticks << " ticks on a route of "
                                     << nodes << " rooms";
                EXPECT_EQ(human->enabled, 0) << "the other player's bomb blows up";
                EXPECT_EQ(robot->enabled, 1);
                EXPECT_EQ(faults, 0);
                TearDown();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Both detonators carried: with no detonator left to go for, two computer bombs end the round
// with the match

class BothDetonatorsCarried : public RoundTest {
protected:
    // Each bomb picks up its own detonator, wherever it lies, and has walked its route to the end.
    void carryOwnDetonators()
    {
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            for (Object* o = maze->head; o; o = o->next) {
                if (o->type == DETONATOR &&
                    static_cast<Detonator*>(o)->color[0] == bomb->color[0] &&
                    static_cast<Detonator*>(o)->color[1] == bomb->color[1] &&
                    static_cast<Detonator*>(o)->color[2] == bomb->color[2]) {
                    unlinkList(maze, o);
                    setObject(bomb, o, 1);
                    break;
                }
            }
            ASSERT_NE(bomb->leftHand, nullptr);
            resetAI(bomb);
        }
        ASSERT_EQ(FindGoal(maze, leftBomb), nullptr);
        ASSERT_EQ(FindGoal(maze, rightBomb), nullptr);
    }

    static Object* lyingMatch()
    {
        for (Object* o = maze->head; o; o = o->next)
            if (o->type == MATCH) return o;
        return nullptr;
    }

    // One tick of the game and a frame's view steps: both bombs in view, so a lit fuse burns.
    void tickInView()
    {
        tick(16.0f, true);
        stepViews(gameClock());
    }
};

TEST_F(BothDetonatorsCarried, TwoComputerBombsFetchTheMatchAndTheRoundEndsByTheFuse)
{
    for (int difficulty : {2, 0}) {
        for (bool leftHoldsTheMatch : {false, true}) {
            for (unsigned seed : {5u, 17u, 4242u}) {
                SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << ", maze seed "
                                                  << seed << (leftHoldsTheMatch
                                                                  ? ", the left bomb holds the match"
                                                                  : ", the match lies in the maze"));
                startWorld(0, difficulty, seed);
                carryOwnDetonators();
                Object* match = lyingMatch();
                ASSERT_NE(match, nullptr);
                if (leftHoldsTheMatch) {
                    unlinkList(maze, match);
                    setObject(leftBomb, match, 2);
                }

                // The longest easy walk to the match and on to the other bomb, then the fuse.
                const long bound = (2 * 512 * 750 + 60000) / 16;
                long ticks = 0;
                while (!inReset && ticks < bound) {
                    tickInView();
                    ++ticks;
                }
                EXPECT_TRUE(inReset) << "no round end after " << ticks * 16 / 1000 << " s";
                EXPECT_EQ(leftBomb->enabled + rightBomb->enabled, 1) << "one bomb blew up";
                if (leftHoldsTheMatch) {
                    EXPECT_EQ(rightBomb->enabled, 0) << "the left bomb lit the right one's fuse";
                }
                TearDown();
            }
        }
    }
}

// The computer sets out for the match only when nothing else can end the round: while another
// player can still act, a fuse burns, or the other bomb still walks its route, it stands still
// as before.
TEST_F(BothDetonatorsCarried, AComputerBombStandsStillWhileAnythingElseCanEndTheRound)
{
    const struct {
        const char* name;
        int players;
        bool fuseBurns;
        bool otherStillOnItsRoute;
    } cases[] = {
        {"the left bomb is a player's", 1, false, false},
        {"the left bomb's fuse burns", 0, true, false},
        {"the left bomb still walks its route", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWorld(c.players, 2, 5);
        PathNode* route = c.otherStillOnItsRoute ? BombAISearch(maze, leftBomb) : nullptr;
        carryOwnDetonators();
        leftBomb->path = route;
        if (c.fuseBurns) leftBomb->burning = 1;
        for (int i = 0; i < 200 && !inReset; ++i) {
            tick(16.0f, true);
            EXPECT_EQ(rightBomb->motion, 0);
            EXPECT_EQ(rightBomb->path, nullptr);
            EXPECT_EQ(rightBomb->fetchingMatch, 0);
        }
        EXPECT_EQ(rightBomb->x, rightBomb->homeX);
        EXPECT_EQ(rightBomb->z, rightBomb->homeZ);
        TearDown();
    }
}

// ---------------------------------------------------------------------------------------------
// Stalls: a long interval between ticks is played in short ticks

using Stall = RoundTest;

// A bomb walking into a closed wall, or into a corner, while the game stalls for a while stays
// in its room on the near side of the wall, however long the stall.
TEST_F(Stall, ABombPushingAWallThroughAStallStaysOnItsSide)
{
    struct Side {
        const char* name;
        Room closed;  // the sides that must be closed
        float heading;
    };
    const Side sides[] = {
        {"+z wall", DIR_PLUS_Y, 0.0f},   {"-z wall", DIR_MINUS_Y, 180.0f},
        {"+x wall", DIR_PLUS_X, 90.0f},  {"-x wall", DIR_MINUS_X, 270.0f},
        {"+x +z corner", DIR_PLUS_X | DIR_PLUS_Y, 45.0f},
    };
    startWorld(2, 2, 11);
    RemoveObjects(maze);  // nothing to touch but the walls
    for (const Side& side : sides) {
        // A room away from the right bomb's home with the sides closed.
        int rx = -1;
        int ry = -1;
        for (int i = 0; i < 256 && rx < 0; ++i) {
            const int x = 2 + i % 12;
            const int y = 2 + i / 12;
            if (y < 14 && !(GetRoom(maze, x, y) & side.closed)) {
                rx = x;
                ry = y;
            }
        }
        ASSERT_GE(rx, 0) << side.name;
        for (int stallMillis : {1300, 5000, 60000}) {
            SCOPED_TRACE(::testing::Message() << side.name << ", stall of " << stallMillis << " ms");
            const int start = clock.now;
            placeBomb(leftBomb, static_cast<float>((rx + 0.5) * 12.5),
                      static_cast<float>((ry + 0.5) * 12.5));
            leftBomb->heading = side.heading;
            leftBomb->lastActionTime = start;
            rightBomb->lastActionTime = start;
            startWalk(leftBomb, MOTION_FORWARD);
            clock.now = start + stallMillis;
            playInterval(start, clock.now);
            stopWalk(leftBomb);
            EXPECT_EQ(static_cast<int>(leftBomb->x / 12.5f), rx);
            EXPECT_EQ(static_cast<int>(leftBomb->z / 12.5f), ry);
            EXPECT_EQ(outsideFreeArea(maze, leftBomb), "");
        }
    }
}

// A computer bomb whose first tick comes late (a slow start) still follows its route from home
// to the other player's detonator without entering a wall.
TEST_F(Stall, AComputerBombKeepsToItsRouteAfterASlowStart)
{
    for (unsigned seed : {5u, 17u, 4242u}) {
        SCOPED_TRACE(::testing::Message() << "maze seed " << seed);
        startWorld(1, 2, seed);
        int faults = 0;
        int from = 0;
        clock.now = 1500;
        for (long ticks = 0; !inReset && ticks < 20000; ++ticks) {
            playInterval(from, clock.now);
            const float apart = std::hypot(rightBomb->x - leftBomb->x, rightBomb->z - leftBomb->z);
            const std::string fault = apart < 5.0f ? "" : outsideFreeArea(maze, rightBomb);
            if (!fault.empty() && faults++ < 3) ADD_FAILURE() << "tick " << ticks << ": " << fault;
            from = clock.now;
            clock.now += 16;
        }
        EXPECT_TRUE(inReset) << "the computer reaches the other detonator";
        EXPECT_EQ(leftBomb->enabled, 0);
        EXPECT_EQ(faults, 0);
        TearDown();
    }
}

// Ticks of up to the longest tick are played as one, exactly as they come.
TEST_F(Stall, ShortIntervalsAreOneTick)
{
    startWorld(2, 2, 11);
    RemoveObjects(maze);
    placeBomb(leftBomb, 100.0f, 100.0f);
    leftBomb->lastActionTime = 0;
    startTurn(leftBomb, MOTION_LEFT);
    clock.now = MAX_TICK_MILLIS;
    playInterval(0, MAX_TICK_MILLIS);
    EXPECT_EQ(leftBomb->lastActionTime, MAX_TICK_MILLIS);
    EXPECT_FLOAT_EQ(leftBomb->heading, 180.0f + MAX_TICK_MILLIS * 0.36f);
}

// ---------------------------------------------------------------------------------------------
// The round change

class RoundChange : public RoundTest {
protected:
    std::vector<Room> roomsBefore;

    // Runs ticks of `dt` until the walls stand at full height again, checking the hold, sink,
    // set-up and rise on the way; returns the number of set-ups seen.
    int runToPlay(float dt, int maxTicks = 100)
    {
        int setUps = 0;
        for (int i = 0; i < maxTicks && currentWallHeight != 8.0f; ++i) {
            const float h0 = currentWallHeight;
            const long draws = gameRandCalls();
            const int scores = lScore + rScore;
            tick(dt, false);
            const float h = currentWallHeight;
            EXPECT_LE(h, 8.0f);
            EXPECT_GT(h, h0) << "the walls move every tick once the maze is empty";
            const bool crossed = h0 < 0.0f && static_cast<float>(h0 + 0.032 * dt) >= 0.0f;
            if (gameRandCalls() != draws) ++setUps;
            if (crossed) {
                EXPECT_NE(gameRandCalls(), draws) << "set-up on the tick the walls reach the floor";
            } else {
                EXPECT_EQ(gameRandCalls(), draws) << "no set-up at height " << h;
                EXPECT_EQ(lScore + rScore, scores);
                if (h < 0.0f) {
                    EXPECT_EQ(h, static_cast<float>(h0 + 0.032 * dt)) << "sinking";
                    EXPECT_EQ(maze->rooms, roomsBefore) << "the old maze stands until the floor";
                }
            }
        }
        EXPECT_EQ(currentWallHeight, 8.0f);
        return setUps;
    }

    // The cameras' resets before the round.
    const int leftResets = cameraResetCount(LEFT_PLAYER);
    const int rightResets = cameraResetCount(RIGHT_PLAYER);

    // The walls have sunk and the next round was set up.
    void expectSetUp(int lExpected, int rExpected)
    {
        EXPECT_EQ(inReset, 0);
        EXPECT_EQ(lScore, lExpected);
        EXPECT_EQ(rScore, rExpected);
        EXPECT_NE(maze->rooms, roomsBefore) << "a new maze";
        EXPECT_EQ(countOf(DETONATOR), 2);
        EXPECT_EQ(countOf(MATCH), 1);
        EXPECT_EQ(countOf(SCISSORS), 1);
        EXPECT_EQ(countOf(EXPLOSION), 0);
        EXPECT_GT(cameraResetCount(LEFT_PLAYER), leftResets) << "the cameras start again";
        EXPECT_GT(cameraResetCount(RIGHT_PLAYER), rightResets);
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            EXPECT_EQ(bomb->enabled, 1);
            EXPECT_EQ(bomb->visible, 1);
            EXPECT_EQ(bomb->burning, 0);
            EXPECT_EQ(bomb->fuse, static_cast<float>(bomb->fullFuse));
            EXPECT_EQ(bomb->x, bomb->homeX);
            EXPECT_EQ(bomb->z, bomb->homeZ);
            EXPECT_EQ(bomb->leftHand, nullptr);
            EXPECT_EQ(bomb->rightHand, nullptr);
        }
    }

    // Each computer bomb follows the route planned from its home in the new maze: the start
    // node, taken as the waypoint on the set-up tick, then the rest.
    void expectNewRoutes()
    {
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            if (bomb->robot != 1) continue;
            PathNode* fresh = BombAISearch(maze, bomb);
            const std::vector<NodeAt> planned = nodesOf(fresh);
            freeList(fresh);
            std::vector<NodeAt> following;
            if (bomb->waypoint) following.push_back({bomb->waypoint->x, bomb->waypoint->y});
            for (const NodeAt& n : nodesOf(bomb->path)) following.push_back(n);
            // A bomb standing at its home room's centre moves its waypoint on to the second
            // node on the tick after set-up.
            ASSERT_GE(following.size() + 1, planned.size());
            ASSERT_LE(following.size(), planned.size());
            EXPECT_TRUE(std::equal(following.begin(), following.end(),
                                   planned.end() - static_cast<long>(following.size())))
                << "the route of the new maze";
        }
    }

    // Moves both bombs off their homes and fills their hands, so that set-up shows.
    void scatterBombs()
    {
        for (Bomb* bomb : {leftBomb, rightBomb}) {
            bomb->x = 100.0f;
            bomb->z = bomb == leftBomb ? 81.25f : 118.75f;
            bomb->heading = 45.0f;
            bomb->fuse = 12.0f;
            bomb->burning = 1;
        }
        Object* item = maze->head;
        unlinkList(maze, item);
        setObject(rightBomb, item, item->type == DETONATOR ? 1 : 2);
        lCameraReset = 0;
        rCameraReset = 0;
    }

    // Ticks while the blast still runs: nothing moves the walls or sets anything up.
    void expectHold(int ticks)
    {
        const long draws = gameRandCalls();
        for (int i = 0; i < ticks; ++i) {
            tick(16.0f, false);
            EXPECT_EQ(currentWallHeight, -8.0f) << "the walls hold while the blast runs";
            EXPECT_EQ(inReset, 1);
        }
        EXPECT_EQ(gameRandCalls(), draws);
        roomsBefore = maze->rooms;
    }
};

TEST_F(RoundChange, OneBombBlownUpScoresForTheSurvivorWhenTheWallsHaveSunk)
{
    startWorld(0, 2, 31);
    scatterBombs();
    blowUp(leftBomb, true, BlastCause::Detonator);
    EXPECT_EQ(currentWallHeight, -8.0f);
    EXPECT_EQ(countOf(EXPLOSION), 1);
    EXPECT_EQ(maze->count, 1) << "the items are swept away";

    expectHold(10);
    EXPECT_EQ(rScore, 0) << "no point before the walls have sunk";
    ASSERT_EQ(endExplosions(), 1);

    // The first tick after the blast has ended starts the sinking.
    tick(16.0f, false);
    EXPECT_EQ(currentWallHeight, static_cast<float>(-8.0 + 0.032 * 16));
    EXPECT_EQ(inReset, 1);

    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(0, 1);
    expectNewRoutes();

    // Back in play the walls stay put.
    const long draws = gameRandCalls();
    for (int i = 0; i < 5; ++i) tick(16.0f, false);
    EXPECT_EQ(currentWallHeight, 8.0f);
    EXPECT_EQ(gameRandCalls(), draws);
}

TEST_F(RoundChange, BothBombsBlownUpScoreNothing)
{
    startWorld(2, 2, 32);
    scatterBombs();
    blowUp(rightBomb, true, BlastCause::Detonator);
    blowUp(leftBomb, false, BlastCause::Detonator);
    EXPECT_EQ(countOf(EXPLOSION), 2);
    expectHold(3);
    ASSERT_EQ(endExplosions(), 2);
    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(0, 0);
    EXPECT_EQ(leftBomb->heading, 0.0f) << "the bombs have changed corners";
    EXPECT_EQ(rightBomb->heading, 180.0f);
}

// The maze grows from the right bomb's first corner, so the bombs change corners every round:
// each player starts from each corner in turn, faces the way that corner faces, and the
// computer plans its route from the corner of the round.
TEST_F(RoundChange, TheBombsChangeCornersEveryRound)
{
    startWorld(1, 2, 36);  // the right bomb is the computer's
    struct Corner { float x, z, heading; };
    const Corner near{6.25f, 6.25f, 0.0f}, far{193.75f, 193.75f, 180.0f};
    auto expectAt = [](const Bomb* bomb, const Corner& c, int round) {
        EXPECT_EQ(bomb->x, c.x) << "round " << round;
        EXPECT_EQ(bomb->z, c.z) << "round " << round;
        EXPECT_EQ(bomb->homeHeading, c.heading) << "round " << round;
        if (bomb->robot != 1) {
            EXPECT_EQ(bomb->heading, c.heading) << "round " << round;
            return;
        }
        // The route's first room, already the waypoint once the computer has steered.
        const PathNode* first = bomb->waypoint ? bomb->waypoint : bomb->path;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->x, static_cast<int>(c.x / 12.5f)) << "route from the corner, round " << round;
        EXPECT_EQ(first->y, static_cast<int>(c.z / 12.5f)) << "route from the corner, round " << round;
    };
    expectAt(rightBomb, near, 1);
    expectAt(leftBomb, far, 1);
    for (int round = 2; round <= 4; ++round) {
        scatterBombs();
        blowUp(round % 2 ? leftBomb : rightBomb, true, BlastCause::Detonator);
        expectHold(1);
        ASSERT_EQ(endExplosions(), 1);
        // Stop on the set-up tick; the clock stands still, so nobody walks away from home.
        for (int i = 0; i < 100 && currentWallHeight < 0.0f; ++i) tick(16.0f, false);
        ASSERT_EQ(inReset, 0);
        const bool changed = round % 2 == 0;
        expectAt(rightBomb, changed ? far : near, round);
        expectAt(leftBomb, changed ? near : far, round);
        runToPlay(16.0f);
    }
}

TEST_F(RoundChange, ALongStallWhileSinkingSetsUpAndStandsTheWallsUpInOneTick)
{
    startWorld(1, 0, 33);
    blowUp(rightBomb, true, BlastCause::Detonator);
    expectHold(2);
    ASSERT_EQ(endExplosions(), 1);
    for (int i = 0; i < 4; ++i) tick(16.0f, false);
    ASSERT_LT(currentWallHeight, 0.0f);

    const long draws = gameRandCalls();
    tick(1000.0f, false);
    EXPECT_NE(gameRandCalls(), draws);
    EXPECT_EQ(currentWallHeight, 8.0f);
    expectSetUp(1, 0);
    expectNewRoutes();
}

TEST_F(RoundChange, ARoundEndingWhileTheWallsRiseStartsOverFromTheHold)
{
    startWorld(0, 2, 34);
    blowUp(leftBomb, true, BlastCause::Detonator);
    expectHold(1);
    endExplosions();
    for (int i = 0; i < 20 && !(currentWallHeight > 0.0f); ++i) tick(16.0f, false);
    ASSERT_EQ(rScore, 1);
    tick(16.0f, false);
    tick(16.0f, false);
    ASSERT_GT(currentWallHeight, 0.0f);
    ASSERT_LT(currentWallHeight, 8.0f);

    scatterBombs();
    blowUp(rightBomb, true, BlastCause::Detonator);
    EXPECT_EQ(currentWallHeight, -8.0f);
    EXPECT_EQ(inReset, 1);
    expectHold(5);
    ASSERT_EQ(endExplosions(), 1);
    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(1, 1);
    expectNewRoutes();
}

TEST_F(RoundChange, RebuildingWithoutARoundEndRenewsTheWallsAndRoutesOnly)
{
    startWorld(0, 2, 35);
    rebuildWorld();
    EXPECT_EQ(currentWallHeight, -8.0f);
    EXPECT_EQ(inReset, 0) << "rebuildWorld only moves the walls";
    roomsBefore = maze->rooms;
    std::vector<const Object*> items;
    for (const Object* o = maze->head; o; o = o->next) items.push_back(o);
    lCameraReset = 0;
    rCameraReset = 0;

    // The items do not hold the walls: only a round end waits for an empty maze.
    EXPECT_EQ(runToPlay(16.0f), 1);
    EXPECT_NE(maze->rooms, roomsBefore);
    std::vector<const Object*> after;
    for (const Object* o = maze->head; o; o = o->next) after.push_back(o);
    EXPECT_EQ(after, items) << "the items stay where they were";
    EXPECT_EQ(lScore + rScore, 0);
    EXPECT_EQ(lCameraReset + rCameraReset, 0);
    expectNewRoutes();
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
namespace {

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The GL driver takes a few megabyte-sized buffers while a frame is drawn and frees them after.
// Taken again in the next frames, they must come back without new pages: by default the C
// library hands the freed heap top back to the system and every frame faults its pages in anew.
TEST(DriverBuffers, FreedOnesAreTakenAgainWithoutNewPages)
{
    keepDriverBuffers();
    constexpr size_t BLOCK = 1 << 20;
    auto frame = [] {
        std::vector<char*> blocks;
        for (int i = 0; i < 3; ++i) {
            char* block = static_cast<char*>(std::malloc(BLOCK));
            ASSERT_NE(block, nullptr);
            std::memset(block, i, BLOCK);
            asm volatile("" : : "r"(block) : "memory");  // the pages are written, whatever the compiler sees
            blocks.push_back(block);
        }
        for (char* block : blocks) std::free(block);
    };
    frame();  // the first frame finds no pages to reuse
    const long before = pageFaults();
    for (int i = 0; i < 10; ++i) frame();
    // Ten frames' new pages would be some 7,700 faults.
    EXPECT_LT(pageFaults() - before, 100);
}
}  // namespace
#endif
