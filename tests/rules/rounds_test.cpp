// Rounds through the game tick: a computer-driven bomb finding the other player's detonator in
// a generated maze, and the round change (walls hold while the blast runs, sink, the next round
// is set up once, the walls rise again).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/match.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "test_support.h"
#include "game/tick.h"
#include "game/round.h"
#include "base/heap.h"
#include "game/sight.h"

namespace {

// The world of one test: made by createWorld on a known maze, torn down completely afterwards
// so that no round state carries over into the next test.
class RoundTest : public ::testing::Test {
protected:
    Game savedGame = thisGame;
    TestClock clock;
    CueRecorder cues;

    void startWorld(int players, Difficulty difficulty, unsigned seed)
    {
        thisGame.players = players;
        thisGame.leftDifficulty = difficulty;
        thisGame.rightDifficulty = difficulty;
        thisGame.detonators = 1;
        thisGame.matches = 1;
        thisGame.scissors = 1;
        clock.now = 0;  // a new bomb counts its first step from the clock's start
        createWorld();
        // The first corners are a coin toss; these tests start from fixed ones: the right bomb
        // in room (0, 0), the left in the far corner.
        bombOf(RIGHT_PLAYER)->homeX = bombOf(RIGHT_PLAYER)->homeZ = 6.25f;
        bombOf(RIGHT_PLAYER)->homeHeading = 0.0f;
        bombOf(LEFT_PLAYER)->homeX = bombOf(LEFT_PLAYER)->homeZ = 193.75f;
        bombOf(LEFT_PLAYER)->homeHeading = 180.0f;
        homeBomb(bombOf(RIGHT_PLAYER));
        homeBomb(bombOf(LEFT_PLAYER));
        // Replace the time-seeded first maze by a known one, planned again the way a round does.
        gameSrand(seed);
        BuildMaze(world().maze);
        ReplaceObjects(world().maze);
        for (Bomb* bomb : world().bombs) {
            if (bomb->robot != 1) continue;
            resetAI(bomb);
            bomb->path = BombAISearch(world().maze, bomb);
        }
    }

    void TearDown() override
    {
        for (Bomb*& bomb : world().bombs) {
            if (!bomb) continue;
            resetAI(bomb);
            homeBomb(bomb);  // destroys whatever it carries
            freeBomb(bomb);
            bomb = nullptr;
        }
        if (world().maze) {
            RemoveObjects(world().maze);
            endExplosions();
            DeleteMaze(world().maze);
            world().maze = nullptr;
        }
        world().inReset = 0;
        world().roundDrawn = 0;
        world().currentWallHeight = 8.0f;
        world().lScore = 0;
        world().rScore = 0;
        world().lCameraReset = 1;
        world().rCameraReset = 1;
        thisGame = savedGame;
    }

    // An explosion leaves the maze when its last frame has been drawn; without a display the
    // test stands for that moment by taking it out by hand.
    static int endExplosions()
    {
        int ended = 0;
        for (Object* o = world().maze->head; o;) {
            Object* next = o->next;
            if (o->type == EXPLOSION) {
                unlinkList(world().maze, o);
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
        for (const Object* o = world().maze->head; o; o = o->next) n += o->type == type;
        return n;
    }

    // With the items swept away nothing could end the round, and it would be called a draw; a
    // match in the right bomb's hand keeps it going.
    static void keepRoundGoing() { setObject(bombOf(RIGHT_PLAYER), CreateMatch(), 2); }

    // One tick of `dt` ms; the clock moves with it only when the bombs should move. What the
    // ticks tell of what happened is kept in `heard`.
    void tick(float dt, bool moveClock)
    {
        if (moveClock) clock.now += static_cast<int>(dt);
        heard.add(gameTick(dt, {}));
    }
    GameEvents heard;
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
std::string outsideFreeArea(const Maze* inMaze, const Bomb* bomb)
{
    const float w = inMaze->hallWidth;
    const float m = static_cast<float>(bomb->radius * 1.35);
    const float x = bomb->x;
    const float z = bomb->z;
    std::ostringstream fault;
    fault << "bomb at (" << x << ", " << z << ") ";
    if (!(x >= 0.0f && x < inMaze->sizeX * w && z >= 0.0f && z < inMaze->sizeY * w))
        return fault.str() + "is outside the inMaze";
    const int rx = static_cast<int>(x / w);
    const int ry = static_cast<int>(z / w);
    const Room v = GetRoom(inMaze, rx, ry);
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
    for (Difficulty difficulty : {HARD, EASY}) {
        for (bool rightIsRobot : {true, false}) {
            for (unsigned seed : {5u, 17u, 4242u}) {
                SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << ", "
                                                  << (rightIsRobot ? "right" : "left")
                                                  << " bomb, maze seed " << seed);
                startWorld(0, difficulty, seed);
                Bomb* robot = rightIsRobot ? bombOf(RIGHT_PLAYER) : bombOf(LEFT_PLAYER);
                Bomb* human = rightIsRobot ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER);
                resetAI(human);
                human->robot = 0;
                const size_t nodes = nodesOf(robot->path).size();
                ASSERT_GE(nodes, 2u);

                // About 44 ticks cross a room; allow half as much again per room on the route.
                const long bound = static_cast<long>(nodes + 2) * 66;
                long ticks = 0;
                int faults = 0;
                while (!world().inReset && ticks < bound) {
                    tick(dt, true);
                    ++ticks;
                    // A push by the other bomb is not the route's doing.
                    const float apart = std::hypot(robot->x - human->x, robot->z - human->z);
                    if (apart < 2 * 1.33f * 1.8f + 0.5f) continue;
                    const std::string fault = outsideFreeArea(world().maze, robot);
                    if (!fault.empty() && faults++ < 3)
                        ADD_FAILURE() << "tick " << ticks << ": " << fault;
                }
                EXPECT_TRUE(world().inReset) << "no round end after " << ticks << " ticks on a route of "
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
    // The bomb picks up its own detonator, wherever it lies: the other player's goal is gone.
    static void carryOwnDetonator(Bomb* bomb)
    {
        for (Object* o = world().maze->head; o; o = o->next) {
            if (o->type == DETONATOR && sameColor(static_cast<Detonator*>(o)->color, bomb->color)) {
                unlinkList(world().maze, o);
                setObject(bomb, o, 1);
                break;
            }
        }
        ASSERT_NE(bomb->leftHand, nullptr);
        ASSERT_EQ(FindGoal(world().maze, otherBomb(bomb)), nullptr);
    }

    // Each bomb picks up its own detonator and has walked its route to the end.
    void carryOwnDetonators()
    {
        for (Bomb* bomb : world().bombs) {
            carryOwnDetonator(bomb);
            resetAI(bomb);
        }
    }

    static Object* lyingMatch()
    {
        for (Object* o = world().maze->head; o; o = o->next)
            if (o->type == MATCH) return o;
        return nullptr;
    }

    // One tick of the game and a frame's view steps: both bombs in view, so a lit fuse burns,
    // and a running explosion grows at its pace and ends at full size.
    void tickInView()
    {
        tick(16.0f, true);
        stepViews(clock.now);
    }

    // Plays in view until a bomb has blown up, for ten minutes of game time at most, and fails
    // when none has, saying where the computer stands.
    void expectRoundEndWithinTenMinutes()
    {
        long ticks = 0;
        for (; !world().inReset && ticks < 600000 / 16; ++ticks) tickInView();
        EXPECT_TRUE(world().inReset) << "no round end after " << ticks * 16 / 1000 << " s; the computer stands at ("
                                     << bombOf(RIGHT_PLAYER)->x << ", " << bombOf(RIGHT_PLAYER)->z << ")";
    }
};

TEST_F(BothDetonatorsCarried, TwoComputerBombsFetchTheMatchAndTheRoundEndsByTheFuse)
{
    for (Difficulty difficulty : {HARD, EASY}) {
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
                    unlinkList(world().maze, match);
                    setObject(bombOf(LEFT_PLAYER), match, 2);
                }

                // The longest easy walk to the match and on to the other bomb, then the fuse.
                const long bound = (2 * 512 * 750 + 60000) / 16;
                long ticks = 0;
                while (!world().inReset && ticks < bound) {
                    tickInView();
                    ++ticks;
                }
                EXPECT_TRUE(world().inReset) << "no round end after " << ticks * 16 / 1000 << " s";
                EXPECT_EQ(bombOf(LEFT_PLAYER)->enabled + bombOf(RIGHT_PLAYER)->enabled, 1) << "one bomb blew up";
                if (leftHoldsTheMatch) {
                    EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 0) << "the left bomb lit the right one's fuse";
                }
                TearDown();
            }
        }
    }
}

// Against a person who has picked up their own detonator (the computer's goal), the computer
// plays on: it fetches the match, brings it into the person's bomb and keeps out of reach of the
// explosion, at every level.
TEST_F(BothDetonatorsCarried, AComputerWhoseGoalIsGoneFetchesTheMatchAndLightsThePerson)
{
    for (Difficulty level : {EASY, MEDIUM, HARD}) {
        for (unsigned seed : {5u, 17u, 4242u}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", maze seed " << seed);
            startWorld(1, level, seed);  // the left bomb is the person's; they never move
            carryOwnDetonator(bombOf(LEFT_PLAYER));
            ASSERT_NE(lyingMatch(), nullptr);
            const long bound = (2 * 512 * 750 + 60000 + 3000) / 16;
            bool lit = false;
            long ticks = 0;
            while (!world().inReset && ticks < bound) {
                tickInView();
                lit = lit || bombOf(LEFT_PLAYER)->burning;
                ++ticks;
            }
            EXPECT_TRUE(lit) << "the computer lit the person's fuse";
            EXPECT_TRUE(world().inReset) << "no round end after " << ticks * 16 / 1000 << " s";
            EXPECT_EQ(bombOf(LEFT_PLAYER)->enabled, 0);
            // The explosion runs its course; the computer stays out of its reach.
            for (int i = 0; i < 200 && !IsMazeEmpty(world().maze); ++i) tickInView();
            EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 1) << "the computer stayed out of the explosion's reach";
            TearDown();
        }
    }
}

// Having lit the other bomb's fuse, a computer bomb walks out of reach of the explosion and
// waits there, whoever drives the other bomb; it does not stand beside it as it used to.
TEST_F(BothDetonatorsCarried, AfterLightingTheOtherBombTheComputerWalksOutOfReach)
{
    for (bool otherIsComputer : {false, true}) {
        for (unsigned seed : {5u, 17u, 4242u, 36u}) {
            SCOPED_TRACE(::testing::Message() << (otherIsComputer ? "computer" : "person")
                                              << " lit, maze seed " << seed);
            startWorld(otherIsComputer ? 0 : 1, HARD, seed);
            carryOwnDetonators();
            // The right bomb holds the match and stands beside the left one, in its home room.
            Object* match = lyingMatch();
            ASSERT_NE(match, nullptr);
            unlinkList(world().maze, match);
            setObject(bombOf(RIGHT_PLAYER), match, 2);
            const float towardsMiddle = bombOf(LEFT_PLAYER)->x < 100.0f ? 2.0f : -2.0f;
            placeBomb(bombOf(RIGHT_PLAYER), bombOf(LEFT_PLAYER)->x + towardsMiddle, bombOf(LEFT_PLAYER)->z);
            tickInView();
            ASSERT_EQ(bombOf(LEFT_PLAYER)->burning, 1) << "lit at the first touch";

            float apartAtBlast = 0.0f;
            for (long i = 0; i < 70000 / 16 && !world().inReset; ++i) {
                tickInView();
                apartAtBlast = std::hypot(bombOf(LEFT_PLAYER)->x - bombOf(RIGHT_PLAYER)->x, bombOf(LEFT_PLAYER)->z - bombOf(RIGHT_PLAYER)->z);
            }
            ASSERT_TRUE(world().inReset) << "the fuse burnt out";
            EXPECT_EQ(bombOf(LEFT_PLAYER)->enabled, 0);
            EXPECT_GT(apartAtBlast, EXPLOSION_FULL_RADIUS + 1.35f * bombOf(RIGHT_PLAYER)->radius)
                << "out of the explosion's reach when it starts";
            for (int i = 0; i < 200 && !IsMazeEmpty(world().maze); ++i) tickInView();
            EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 1);
            EXPECT_EQ(outsideFreeArea(world().maze, bombOf(RIGHT_PLAYER)), "");
            TearDown();
        }
    }
}

// Two computer bombs exactly centred in a straight passage, walking towards each other's end:
// pushed along the line between them they would stand for ever; each steps aside and they pass.
TEST_F(BothDetonatorsCarried, HeadOnTwoComputerBombsStepAsideAndPass)
{
    for (Difficulty level : {HARD, EASY}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        startWorld(0, level, 5);
        // One passage along the first row, rooms (0, 0) to (7, 0); every other room closed.
        RemoveObjects(world().maze);
        std::fill(world().maze->rooms.begin(), world().maze->rooms.end(), Room{0});
        int x = 0, y = 0;
        for (int i = 0; i < 7; ++i) ASSERT_NE(OpenWall(world().maze, &x, &y, DIR_PLUS_X), -1);
        // Each bomb's goal, the other's detonator, lies at the far end, behind the other bomb.
        for (Bomb* bomb : world().bombs) {
            Detonator* detonator = CreateDetonator(bomb->color.data());
            detonator->x = bomb == bombOf(LEFT_PLAYER) ? 6.25f : 93.75f;
            detonator->z = 6.25f;
            linkList(world().maze, detonator);
        }
        placeBomb(bombOf(LEFT_PLAYER), 18.75f, 6.25f);
        placeBomb(bombOf(RIGHT_PLAYER), 81.25f, 6.25f);
        for (Bomb* bomb : world().bombs) {
            resetAI(bomb);
            bomb->path = BombAISearch(world().maze, bomb);
        }
        // They meet after some 1.6 s; passing takes well under the time after which a bomb held
        // fast would give way.
        bool passed = false;
        for (int i = 0; i < 2900 / 16 && !world().inReset && !passed; ++i) {
            tick(16.0f, true);
            passed = bombOf(LEFT_PLAYER)->x > bombOf(RIGHT_PLAYER)->x + 1.0f;
        }
        EXPECT_TRUE(passed || world().inReset) << "left at " << bombOf(LEFT_PLAYER)->x << ", right at " << bombOf(RIGHT_PLAYER)->x;
        EXPECT_EQ(outsideFreeArea(world().maze, bombOf(LEFT_PLAYER)), "");
        EXPECT_EQ(outsideFreeArea(world().maze, bombOf(RIGHT_PLAYER)), "");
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
    startWorld(2, HARD, 11);
    RemoveObjects(world().maze);  // nothing to touch but the walls
    keepRoundGoing();
    for (const Side& side : sides) {
        // A room away from the right bomb's home with the sides closed.
        int rx = -1;
        int ry = -1;
        for (int i = 0; i < 256 && rx < 0; ++i) {
            const int x = 2 + i % 12;
            const int y = 2 + i / 12;
            if (y < 14 && !(GetRoom(world().maze, x, y) & side.closed)) {
                rx = x;
                ry = y;
            }
        }
        ASSERT_GE(rx, 0) << side.name;
        for (int stallMillis : {1300, 5000, 60000}) {
            SCOPED_TRACE(::testing::Message() << side.name << ", stall of " << stallMillis << " ms");
            const int start = clock.now;
            placeBomb(bombOf(LEFT_PLAYER), static_cast<float>((rx + 0.5) * 12.5),
                      static_cast<float>((ry + 0.5) * 12.5));
            bombOf(LEFT_PLAYER)->heading = side.heading;
            bombOf(LEFT_PLAYER)->lastActionTime = start;
            bombOf(RIGHT_PLAYER)->lastActionTime = start;
            clock.now = start + stallMillis;
            playInterval(start, clock.now, {PlayerCommand{MOTION_FORWARD, 0}, PlayerCommand{}});
            EXPECT_EQ(static_cast<int>(bombOf(LEFT_PLAYER)->x / 12.5f), rx);
            EXPECT_EQ(static_cast<int>(bombOf(LEFT_PLAYER)->z / 12.5f), ry);
            EXPECT_EQ(outsideFreeArea(world().maze, bombOf(LEFT_PLAYER)), "");
        }
    }
}

// A computer bomb whose first tick comes late (a slow start) still follows its route from home
// to the other player's detonator without entering a wall.
TEST_F(Stall, AComputerBombKeepsToItsRouteAfterASlowStart)
{
    for (unsigned seed : {5u, 17u, 4242u}) {
        SCOPED_TRACE(::testing::Message() << "maze seed " << seed);
        startWorld(1, HARD, seed);
        int faults = 0;
        int from = 0;
        clock.now = 1500;
        for (long ticks = 0; !world().inReset && ticks < 20000; ++ticks) {
            playInterval(from, clock.now, {});
            const float apart = std::hypot(bombOf(RIGHT_PLAYER)->x - bombOf(LEFT_PLAYER)->x, bombOf(RIGHT_PLAYER)->z - bombOf(LEFT_PLAYER)->z);
            const std::string fault = apart < 5.0f ? "" : outsideFreeArea(world().maze, bombOf(RIGHT_PLAYER));
            if (!fault.empty() && faults++ < 3) ADD_FAILURE() << "tick " << ticks << ": " << fault;
            from = clock.now;
            clock.now += 16;
        }
        EXPECT_TRUE(world().inReset) << "the computer reaches the other detonator";
        EXPECT_EQ(bombOf(LEFT_PLAYER)->enabled, 0);
        EXPECT_EQ(faults, 0);
        TearDown();
    }
}

// Ticks of up to the longest tick are played as one, exactly as they come.
TEST_F(Stall, ShortIntervalsAreOneTick)
{
    startWorld(2, HARD, 11);
    RemoveObjects(world().maze);
    keepRoundGoing();
    placeBomb(bombOf(LEFT_PLAYER), 100.0f, 100.0f);
    bombOf(LEFT_PLAYER)->lastActionTime = 0;
    clock.now = MAX_TICK_MILLIS;
    playInterval(0, MAX_TICK_MILLIS, {PlayerCommand{MOTION_LEFT, 0}, PlayerCommand{}});
    EXPECT_EQ(bombOf(LEFT_PLAYER)->lastActionTime, MAX_TICK_MILLIS);
    EXPECT_FLOAT_EQ(bombOf(LEFT_PLAYER)->heading, 180.0f + MAX_TICK_MILLIS * 0.36f);
}

// The players' commands reach the bombs through the tick alone: the walk and turn held go on
// through every tick of a long interval, each use press sets off the carried detonator once
// (in the interval's first tick only), and a bomb the computer drives takes its walk from the
// computer, not from the keys.
TEST_F(Stall, CommandsActThroughTheTick)
{
    struct Counted : Object {
        int uses = 0;
        Counted() { use = [](Object* o) { static_cast<Counted*>(o)->uses++; }; }
    };
    struct Case {
        const char* name;
        int robot;
        PlayerCommand command;
        int intervalMillis;
        int uses;
        bool turned;
    };
    const Case cases[] = {
        {"held turn, one tick", 0, {MOTION_LEFT, 0}, MAX_TICK_MILLIS, 0, true},
        {"held turn through a stall", 0, {MOTION_LEFT, 0}, 5 * MAX_TICK_MILLIS, 0, true},
        {"two presses, one tick", 0, {0, 2}, MAX_TICK_MILLIS, 2, false},
        {"a press through a stall acts once", 0, {0, 1}, 5 * MAX_TICK_MILLIS, 1, false},
        {"the computer's bomb: presses act, the turn does not", 1, {MOTION_LEFT, 1}, MAX_TICK_MILLIS, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWorld(2, HARD, 11);
        RemoveObjects(world().maze);
        keepRoundGoing();
        Counted detonator;
        bombOf(LEFT_PLAYER)->leftHand = &detonator;
        bombOf(LEFT_PLAYER)->robot = static_cast<unsigned char>(c.robot);
        placeBomb(bombOf(LEFT_PLAYER), 100.0f, 100.0f);
        bombOf(LEFT_PLAYER)->lastActionTime = 0;
        const float heading = bombOf(LEFT_PLAYER)->heading;
        clock.now = c.intervalMillis;
        playInterval(0, c.intervalMillis, {c.command, PlayerCommand{}});
        EXPECT_EQ(detonator.uses, c.uses);
        if (c.turned) {
            EXPECT_FLOAT_EQ(bombOf(LEFT_PLAYER)->heading, heading + c.intervalMillis * 0.36f);
        } else if (!c.robot) {
            EXPECT_FLOAT_EQ(bombOf(LEFT_PLAYER)->heading, heading);
        }
        // The next interval's empty command lets go of the turn.
        const float after = bombOf(LEFT_PLAYER)->heading;
        clock.now += MAX_TICK_MILLIS;
        playInterval(c.intervalMillis, clock.now, {});
        if (!c.robot) {
            EXPECT_FLOAT_EQ(bombOf(LEFT_PLAYER)->heading, after);
        }
        bombOf(LEFT_PLAYER)->leftHand = nullptr;
        bombOf(LEFT_PLAYER)->robot = 0;
        TearDown();
    }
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
        for (int i = 0; i < maxTicks && world().currentWallHeight != 8.0f; ++i) {
            const float h0 = world().currentWallHeight;
            const long draws = gameRandCalls();
            const int scores = world().lScore + world().rScore;
            tick(dt, false);
            const float h = world().currentWallHeight;
            EXPECT_LE(h, 8.0f);
            EXPECT_GT(h, h0) << "the walls move every tick once the maze is empty";
            const bool crossed = h0 < 0.0f && static_cast<float>(h0 + 0.032 * dt) >= 0.0f;
            if (gameRandCalls() != draws) ++setUps;
            if (crossed) {
                EXPECT_NE(gameRandCalls(), draws) << "set-up on the tick the walls reach the floor";
            } else {
                EXPECT_EQ(gameRandCalls(), draws) << "no set-up at height " << h;
                EXPECT_EQ(world().lScore + world().rScore, scores);
                if (h < 0.0f) {
                    EXPECT_EQ(h, static_cast<float>(h0 + 0.032 * dt)) << "sinking";
                    EXPECT_EQ(world().maze->rooms, roomsBefore) << "the old maze stands until the floor";
                }
            }
        }
        EXPECT_EQ(world().currentWallHeight, 8.0f);
        return setUps;
    }

    // The cameras' resets before the round.
    const int leftResets = cameraResetCount(LEFT_PLAYER);
    const int rightResets = cameraResetCount(RIGHT_PLAYER);

    // The walls have sunk and the next round was set up.
    void expectSetUp(int lExpected, int rExpected)
    {
        EXPECT_EQ(world().inReset, 0);
        EXPECT_EQ(world().lScore, lExpected);
        EXPECT_EQ(world().rScore, rExpected);
        EXPECT_NE(world().maze->rooms, roomsBefore) << "a new maze";
        EXPECT_EQ(countOf(DETONATOR), 2);
        EXPECT_EQ(countOf(MATCH), 1);
        EXPECT_EQ(countOf(SCISSORS), 1);
        EXPECT_EQ(countOf(EXPLOSION), 0);
        EXPECT_GT(cameraResetCount(LEFT_PLAYER), leftResets) << "the cameras start again";
        EXPECT_GT(cameraResetCount(RIGHT_PLAYER), rightResets);
        for (Bomb* bomb : world().bombs) {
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
        for (Bomb* bomb : world().bombs) {
            if (bomb->robot != 1) continue;
            PathNode* fresh = BombAISearch(world().maze, bomb);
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
        for (Bomb* bomb : world().bombs) {
            bomb->x = 100.0f;
            bomb->z = bomb == bombOf(LEFT_PLAYER) ? 81.25f : 118.75f;
            bomb->heading = 45.0f;
            bomb->fuse = 12.0f;
            bomb->burning = 1;
        }
        Object* item = world().maze->head;
        unlinkList(world().maze, item);
        setObject(bombOf(RIGHT_PLAYER), item, item->type == DETONATOR ? 1 : 2);
        world().lCameraReset = 0;
        world().rCameraReset = 0;
    }

    // Ticks while the blast still runs: nothing moves the walls or sets anything up.
    void expectHold(int ticks)
    {
        const long draws = gameRandCalls();
        for (int i = 0; i < ticks; ++i) {
            tick(16.0f, false);
            EXPECT_EQ(world().currentWallHeight, -8.0f) << "the walls hold while the blast runs";
            EXPECT_EQ(world().inReset, 1);
        }
        EXPECT_EQ(gameRandCalls(), draws);
        roomsBefore = world().maze->rooms;
    }
};

TEST_F(RoundChange, OneBombBlownUpScoresForTheSurvivorWhenTheWallsHaveSunk)
{
    startWorld(0, HARD, 31);
    scatterBombs();
    blowUp(bombOf(LEFT_PLAYER), true, BlastCause::Detonator);
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_EQ(countOf(EXPLOSION), 1);
    EXPECT_EQ(world().maze->count, 1) << "the items are swept away";

    expectHold(10);
    EXPECT_EQ(world().rScore, 0) << "no point before the walls have sunk";
    ASSERT_EQ(endExplosions(), 1);

    // The first tick after the blast has ended starts the sinking.
    tick(16.0f, false);
    EXPECT_EQ(world().currentWallHeight, static_cast<float>(-8.0 + 0.032 * 16));
    EXPECT_EQ(world().inReset, 1);

    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(0, 1);
    expectNewRoutes();
    EXPECT_EQ(heard.blasts, (std::vector<RoundBlast>{{LEFT_PLAYER, BlastCause::Detonator}}));
    EXPECT_EQ(heard.roundsEnded, 1) << "the round's end is told once, as the next is set up";
    EXPECT_EQ(heard.drawsFound, 0);

    // Back in play the walls stay put.
    const long draws = gameRandCalls();
    for (int i = 0; i < 5; ++i) tick(16.0f, false);
    EXPECT_EQ(world().currentWallHeight, 8.0f);
    EXPECT_EQ(gameRandCalls(), draws);
}

// Once a bomb has blown up, the survivor's fuse burns no further: lit with a tenth of a second
// left, it does not burn out while the walls sink, and the survivor scores. (A survivor caught in
// the explosion still blows up: that is the blast, not the fuse.)
TEST_F(RoundChange, TheSurvivorsFuseStopsOnceTheRoundIsDecided)
{
    startWorld(0, HARD, 31);
    scatterBombs();
    bombOf(RIGHT_PLAYER)->fuse = 0.1f;
    blowUp(bombOf(LEFT_PLAYER), true, BlastCause::Detonator);
    endExplosions();
    for (int i = 0; i < 200 && world().currentWallHeight != 8.0f; ++i) {
        if (world().inReset) {
            EXPECT_EQ(bombOf(RIGHT_PLAYER)->fuse, 0.1f) << "tick " << i;
        }
        tick(16.0f, true);
    }
    EXPECT_EQ(world().rScore, 1) << "the survivor scores";
    EXPECT_EQ(world().lScore, 0);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 1);
}

TEST_F(RoundChange, BothBombsBlownUpScoreNothing)
{
    startWorld(2, HARD, 32);
    scatterBombs();
    blowUp(bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
    blowUp(bombOf(LEFT_PLAYER), false, BlastCause::Detonator);
    EXPECT_EQ(countOf(EXPLOSION), 2);
    expectHold(3);
    ASSERT_EQ(endExplosions(), 2);
    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(0, 0);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->heading, 0.0f) << "the bombs have changed corners";
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->heading, 180.0f);
}

// The maze grows from one corner, so the bombs change corners every round:
// each player starts from each corner in turn, faces the way that corner faces, and the
// computer plans its route from the corner of the round.
TEST_F(RoundChange, TheBombsChangeCornersEveryRound)
{
    startWorld(1, HARD, 36);  // the right bomb is the computer's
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
    // The first round's corners are a coin toss; from there they alternate.
    const bool rightNearFirst = bombOf(RIGHT_PLAYER)->homeX < 100.0f;
    const Corner& rightFirst = rightNearFirst ? near : far;
    const Corner& rightSecond = rightNearFirst ? far : near;
    expectAt(bombOf(RIGHT_PLAYER), rightFirst, 1);
    expectAt(bombOf(LEFT_PLAYER), rightSecond, 1);
    for (int round = 2; round <= 4; ++round) {
        scatterBombs();
        blowUp(round % 2 ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
        expectHold(1);
        ASSERT_EQ(endExplosions(), 1);
        // Stop on the set-up tick; the clock stands still, so nobody walks away from home.
        for (int i = 0; i < 100 && world().currentWallHeight < 0.0f; ++i) tick(16.0f, false);
        ASSERT_EQ(world().inReset, 0);
        const bool changed = round % 2 == 0;
        expectAt(bombOf(RIGHT_PLAYER), changed ? rightSecond : rightFirst, round);
        expectAt(bombOf(LEFT_PLAYER), changed ? rightFirst : rightSecond, round);
        runToPlay(16.0f);
    }
}

TEST_F(RoundChange, ALongStallWhileSinkingSetsUpAndStandsTheWallsUpInOneTick)
{
    startWorld(1, EASY, 33);
    blowUp(bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
    expectHold(2);
    ASSERT_EQ(endExplosions(), 1);
    for (int i = 0; i < 4; ++i) tick(16.0f, false);
    ASSERT_LT(world().currentWallHeight, 0.0f);

    const long draws = gameRandCalls();
    tick(1000.0f, false);
    EXPECT_NE(gameRandCalls(), draws);
    EXPECT_EQ(world().currentWallHeight, 8.0f);
    expectSetUp(1, 0);
    expectNewRoutes();
}

TEST_F(RoundChange, ARoundEndingWhileTheWallsRiseStartsOverFromTheHold)
{
    startWorld(0, HARD, 34);
    blowUp(bombOf(LEFT_PLAYER), true, BlastCause::Detonator);
    expectHold(1);
    endExplosions();
    for (int i = 0; i < 20 && !(world().currentWallHeight > 0.0f); ++i) tick(16.0f, false);
    ASSERT_EQ(world().rScore, 1);
    tick(16.0f, false);
    tick(16.0f, false);
    ASSERT_GT(world().currentWallHeight, 0.0f);
    ASSERT_LT(world().currentWallHeight, 8.0f);

    scatterBombs();
    blowUp(bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_EQ(world().inReset, 1);
    expectHold(5);
    ASSERT_EQ(endExplosions(), 1);
    EXPECT_EQ(runToPlay(16.0f), 1);
    expectSetUp(1, 1);
    expectNewRoutes();
}

TEST_F(RoundChange, RebuildingWithoutARoundEndRenewsTheWallsAndRoutesOnly)
{
    startWorld(0, HARD, 35);
    rebuildWorld();
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_EQ(world().inReset, 0) << "rebuildWorld only moves the walls";
    roomsBefore = world().maze->rooms;
    std::vector<const Object*> items;
    for (const Object* o = world().maze->head; o; o = o->next) items.push_back(o);
    world().lCameraReset = 0;
    world().rCameraReset = 0;

    // The items do not hold the walls: only a round end waits for an empty maze.
    EXPECT_EQ(runToPlay(16.0f), 1);
    EXPECT_NE(world().maze->rooms, roomsBefore);
    std::vector<const Object*> after;
    for (const Object* o = world().maze->head; o; o = o->next) after.push_back(o);
    EXPECT_EQ(after, items) << "the items stay where they were";
    EXPECT_EQ(world().lScore + world().rScore, 0);
    EXPECT_EQ(world().lCameraReset + world().rCameraReset, 0);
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
// ---------------------------------------------------------------------------------------------
// A round nothing can end any more is a draw

using DeadEnd = BothDetonatorsCarried;

// What can still end a round: a match lying in the maze or held (it lights the other bomb), a fuse
// burning or burnt out, or a detonator lying in the maze that a bomb of another colour can touch
// (it blows up the other bomb). A carried detonator only blows up its carrier. Scissors and
// walls end nothing.
TEST_F(DeadEnd, NothingCanEndTheRoundOnlyWhenNoMatchFuseOrOtherPlayersDetonatorIsLeft)
{
    enum What { MATCH_LIES, MATCH_HELD, FUSE_BURNS, FUSE_OUT, LEFT_DETONATOR_LIES, BOTH_CARRIED,
                SAME_COLOURS, LEFT_BLOWN_UP, EXPLOSION_RUNS, NO_DETONATORS };
    const struct {
        const char* name;
        std::vector<What> state;
        bool nothing;
    } cases[] = {
        {"a new round: detonators, match and scissors in the maze", {}, false},
        {"both detonators carried, the match still lies", {BOTH_CARRIED, MATCH_LIES}, false},
        {"both detonators carried, the match in a hand", {BOTH_CARRIED, MATCH_HELD}, false},
        {"both detonators carried, no match, a fuse burns", {BOTH_CARRIED, FUSE_BURNS}, false},
        {"both detonators carried, no match, a fuse snuffed at nothing", {BOTH_CARRIED, FUSE_OUT}, false},
        {"both detonators carried, no match: scissors only", {BOTH_CARRIED}, true},
        {"the left detonator lies for the right bomb to touch, no match", {LEFT_DETONATOR_LIES}, false},
        {"one colour for both players: no detonator blows the other up", {SAME_COLOURS}, true},
        {"a bomb blown up: the round ends anyway", {BOTH_CARRIED, LEFT_BLOWN_UP}, false},
        {"an explosion runs", {BOTH_CARRIED, EXPLOSION_RUNS}, false},
        {"no detonators in this game, no match", {NO_DETONATORS}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWorld(2, HARD, 5);
        auto has = [&c](What w) { return std::find(c.state.begin(), c.state.end(), w) != c.state.end(); };
        const bool keepMatch = c.state.empty() || has(MATCH_LIES) || has(MATCH_HELD);
        if (Object* match = lyingMatch(); match && !keepMatch) destroyObject(match);
        if (has(MATCH_HELD)) {
            Object* match = lyingMatch();
            unlinkList(world().maze, match);
            setObject(bombOf(LEFT_PLAYER), match, 2);
        }
        if (has(BOTH_CARRIED)) carryOwnDetonators();
        if (has(LEFT_DETONATOR_LIES)) carryOwnDetonator(bombOf(RIGHT_PLAYER));
        if (has(SAME_COLOURS)) {  // both players, and so both detonators, in one colour
            bombOf(RIGHT_PLAYER)->color = bombOf(LEFT_PLAYER)->color;
            for (Object* o = world().maze->head; o; o = o->next)
                if (o->type == DETONATOR) static_cast<Detonator*>(o)->color = bombOf(LEFT_PLAYER)->color;
        }
        if (has(NO_DETONATORS)) {
            RemoveObjects(world().maze);
            thisGame.detonators = 0;
        }
        if (has(FUSE_BURNS)) bombOf(RIGHT_PLAYER)->burning = 1;
        if (has(FUSE_OUT)) bombOf(LEFT_PLAYER)->fuse = 0.0f;
        if (has(LEFT_BLOWN_UP)) bombOf(LEFT_PLAYER)->enabled = 0;
        Explosion* explosion = has(EXPLOSION_RUNS) ? NewExplosion(100.0f, 0.0f, 100.0f, 1.8f) : nullptr;
        if (explosion) linkList(world().maze, explosion);
        EXPECT_EQ(nothingCanEndRound(world().maze, bombOf(LEFT_PLAYER), bombOf(RIGHT_PLAYER)), c.nothing);
        if (explosion) {
            unlinkList(world().maze, explosion);
            delete explosion;
        }
        bombOf(LEFT_PLAYER)->enabled = 1;
        TearDown();
    }
}

// Two players both carrying their detonators, the match gone: the round is called a draw at once,
// the notice shows for its time with the walls up, then the items are swept, the walls sink, and
// the next round is set up with no point for either player.
TEST_F(DeadEnd, TheRoundIsDrawnAfterTheNoticeAndNobodyScores)
{
    startWorld(2, HARD, 17);
    world().lScore = 4;
    world().rScore = 2;
    carryOwnDetonators();
    destroyObject(lyingMatch());
    tick(16.0f, true);
    ASSERT_EQ(world().roundDrawn, 1) << "a draw is seen on the first tick";
    EXPECT_EQ(world().inReset, 0);
    const int calledAt = clock.now;
    while (clock.now - calledAt < DRAW_NOTICE_MILLIS - 16) {
        tick(16.0f, true);
        ASSERT_EQ(world().currentWallHeight, 8.0f) << "the walls stand while the notice shows";
        ASSERT_EQ(world().roundDrawn, 1);
    }
    for (int i = 0; i < 4 && !world().inReset; ++i) tick(16.0f, true);
    ASSERT_EQ(world().inReset, 1) << "the round change starts once the notice has shown";
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_TRUE(IsMazeEmpty(world().maze)) << "the items swept away";
    int ticks = 0;
    while (world().inReset && ticks++ < 100) {
        tick(16.0f, true);
        if (world().inReset) {
            EXPECT_EQ(world().roundDrawn, 1) << "the notice shows while the walls sink";
        }
    }
    ASSERT_EQ(world().inReset, 0);
    EXPECT_EQ(world().roundDrawn, 0);
    EXPECT_EQ(world().lScore, 4);
    EXPECT_EQ(world().rScore, 2);
    EXPECT_EQ(heard.drawsFound, 1) << "the draw is told once";
    EXPECT_EQ(heard.roundsEnded, 1);
    EXPECT_TRUE(heard.blasts.empty());
    EXPECT_EQ(bombOf(LEFT_PLAYER)->leftHand, nullptr) << "the bombs start the next round empty-handed";
    EXPECT_EQ(countOf(DETONATOR), 2);
    EXPECT_EQ(countOf(MATCH), 1);
}

// ---------------------------------------------------------------------------------------------
// The first round's corners

using CornerToss = RoundTest;

// A new match tosses a coin for its first round's corners, from a generator of the round's own:
// over many seeds each player starts from each corner about as often, the same seed tosses the
// same, and the shared sequence (mazes and item layouts) is not drawn from.
TEST_F(CornerToss, EachPlayerStartsTheFirstRoundFromEitherCornerAboutEquallyOften)
{
    startWorld(1, HARD, 5);
    const int seeds = 2000;
    int leftNear = 0;
    const long draws = gameRandCalls();
    for (int seed = 1; seed <= seeds; ++seed) {
        seedCornerToss(static_cast<std::uint64_t>(seed));
        startMatch();
        const bool near = bombOf(LEFT_PLAYER)->homeX == 6.25f && bombOf(LEFT_PLAYER)->homeZ == 6.25f;
        ASSERT_EQ(near, bombOf(RIGHT_PLAYER)->homeX == 193.75f) << "opposite corners, seed " << seed;
        ASSERT_EQ(bombOf(LEFT_PLAYER)->x, bombOf(LEFT_PLAYER)->homeX) << "the bombs start at home";
        ASSERT_EQ(bombOf(LEFT_PLAYER)->homeHeading, near ? 0.0f : 180.0f);
        ASSERT_EQ(bombOf(RIGHT_PLAYER)->homeHeading, near ? 180.0f : 0.0f);
        leftNear += near;
    }
    EXPECT_EQ(gameRandCalls(), draws) << "the toss takes nothing from the shared sequence";
    // 2000 fair tosses fall within 46% and 54% heads but for one time in some 300.
    EXPECT_GT(leftNear, seeds * 46 / 100);
    EXPECT_LT(leftNear, seeds * 54 / 100);
    for (std::uint64_t seed : {7u, 8u, 12345u}) {
        seedCornerToss(seed);
        const bool first = tossCorners();
        seedCornerToss(seed);
        EXPECT_EQ(tossCorners(), first) << "seed " << seed;
    }
}

// A known maze (KABLOR_SEED) is a known first game: the same number starts from the same corners
// every time, and over many numbers each player starts from each corner.
TEST_F(CornerToss, AGivenSeedNamesTheFirstCornersToo)
{
    struct Unset {
        ~Unset() { unsetenv("KABLOR_SEED"); }
    } unset;
    const auto leftNearFor = [this](int seed) {
        setenv("KABLOR_SEED", std::to_string(seed).c_str(), 1);
        createWorld();
        const bool near = bombOf(LEFT_PLAYER)->homeX == 6.25f;
        TearDown();
        return near;
    };
    int leftNear = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        const bool near = leftNearFor(seed);
        EXPECT_EQ(leftNearFor(seed), near) << "seed " << seed;
        leftNear += near;
    }
    EXPECT_GT(leftNear, 0);
    EXPECT_LT(leftNear, 40);
}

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

// ---------------------------------------------------------------------------------------------
// A match's frames, played again

// What the game did, frame by frame, and where it stood at the end: enough to tell two plays
// apart at the first frame where they part.
struct PlayedTrace {
    std::vector<float> positions;  // both bombs' x and z after every frame
    std::vector<int> flashes;      // each view's flame blends after every frame
    std::vector<std::uint8_t> rooms;
    int lScore = 0, rScore = 0;
    long randomDraws = 0;
    bool operator==(const PlayedTrace& o) const
    {
        return positions == o.positions && flashes == o.flashes && rooms == o.rooms &&
               lScore == o.lScore && rScore == o.rScore && randomDraws == o.randomDraws;
    }
};

using FrameReplay = RoundTest;

// The frames of a live match (of uneven length, and paused stretches in which only the views
// step) and the seed say everything that happened: played again into a new world through the
// same front they give the same positions at every frame, the same flames, the same next maze
// and the same score. The views' steps are part of it: the explosions grow in them, and without
// them the first blast never ends and the next round never comes.
TEST_F(FrameReplay, AMatchsFramesAndItsSeedGiveTheSameRoundsAgain)
{
    const unsigned seed = 20261214;
    auto newWorld = [&] {
        TearDown();
        world() = World{};
        startWorld(0, HARD, seed);
        seedComputerChoices(seed);
        seedFlicker(seed);
    };
    auto trace = [](PlayedTrace& t) {
        for (const Bomb* bomb : world().bombs) t.positions.insert(t.positions.end(), {bomb->x, bomb->z});
        for (Player side : {LEFT_PLAYER, RIGHT_PLAYER})
            for (unsigned char flash : sightOf(side).flash) t.flashes.push_back(flash);
    };
    auto finish = [](PlayedTrace& t) {
        for (int x = 0; x < world().maze->sizeX; ++x)
            for (int y = 0; y < world().maze->sizeY; ++y) t.rooms.push_back(GetRoom(world().maze, x, y));
        t.lScore = world().lScore;
        t.rScore = world().rScore;
        t.randomDraws = gameRandCalls();
    };

    // The live match: frames of 7 to 120 ms, and now and then five paused frames.
    newWorld();
    const long drawsBefore = gameRandCalls();
    const int lengths[] = {16, 33, 7, 50, 120, 16, 16, 24};
    std::vector<FrameStep> frames;
    PlayedTrace live;
    int roundsAfter = -1;  // frames left to play once the next round has come
    for (int i = 0; i < 40000 && roundsAfter != 0; ++i) {
        FrameStep step;
        step.from = clock.now;
        const bool paused = i % 97 >= 92;
        if (!paused) clock.now += lengths[i % 8];
        step.now = clock.now;
        step.plays = !paused;
        step.viewsStep = true;
        advance(step);
        frames.push_back(step);
        trace(live);
        if (roundsAfter > 0) --roundsAfter;
        if (roundsAfter < 0 && world().lScore + world().rScore > 0) roundsAfter = 100;
    }
    ASSERT_EQ(roundsAfter, 0) << "a round was won and the next one began";
    finish(live);
    live.randomDraws -= drawsBefore;

    // The same frames again, in a new world of the same seed.
    newWorld();
    const long drawsAgain = gameRandCalls();
    PlayedTrace again;
    for (const FrameStep& step : frames) {
        clock.now = step.now;
        advance(step);
        trace(again);
    }
    finish(again);
    again.randomDraws -= drawsAgain;
    EXPECT_TRUE(again == live) << "the replay parts from the live match";
    EXPECT_EQ(again.positions, live.positions);
    EXPECT_EQ(again.flashes, live.flashes);

    // Without the views' steps the same commands and times do not give the same match.
    newWorld();
    for (FrameStep step : frames) {
        clock.now = step.now;
        step.viewsStep = false;
        advance(step);
    }
    EXPECT_EQ(world().lScore + world().rScore, 0) << "the first blast has not ended";
}


// A person who has taken their own detonator and then stands still, at the middle, the side or a
// corner of its room or in one of its doorways, cannot hold the computer up: it fetches the match
// and lights them, at every level. (It used to walk in place against a wall or a corner post on
// its way past them, give way and come back for ever to a person standing in its only way, or
// plan its last step again at every tick.)
TEST_F(BothDetonatorsCarried, APersonStandingWithTheirDetonatorIsLitWhereverTheyStand)
{
    // Where in its room the person stands, from the detonator's spot at the room's centre.
    const float spots[][2] = {{0, 0},          {3.3f, 0},     {-3.3f, 3.3f}, {3.3f, 3.3f}, {0, -3.3f},
                              {6.25f, 0},      {0, 6.25f},    {-6.25f, 0},   {0, -6.25f}};
    const unsigned seeds[] = {7015, 7016, 7017, 7025, 7028, 7042, 7044, 7046, 7053, 7054, 7096,
                              7100, 7111, 7115, 7121, 7151, 7152, 7161, 7170, 7176, 7179};
    for (Difficulty level : {EASY, MEDIUM, HARD}) {
        for (unsigned seed : seeds) {
            const auto& spot = spots[seed % 9];
            SCOPED_TRACE(::testing::Message() << "level " << level << ", maze seed " << seed << ", standing at ("
                                              << spot[0] << ", " << spot[1] << ") from the room's centre");
            startWorld(1, level, seed);
            seedComputerChoices(seed);
            Bomb* person = bombOf(LEFT_PLAYER);
            float spotX = 0.0f, spotZ = 0.0f;  // the person's detonator lies at a room's centre
            for (const Object* o = world().maze->head; o; o = o->next) {
                if (o->type == DETONATOR && sameColor(static_cast<const Detonator*>(o)->color, person->color)) {
                    spotX = o->x + spot[0];
                    spotZ = o->z + spot[1];
                }
            }
            carryOwnDetonator(person);
            placeBomb(person, spotX, spotZ);
            KeepDistance(world().maze, person);
            ASSERT_EQ(person->rightHand, nullptr) << "the match is left for the computer";
            ASSERT_NE(lyingMatch(), nullptr);
            expectRoundEndWithinTenMinutes();
            EXPECT_EQ(person->enabled, 0) << "the computer lit the person";
            TearDown();
        }
    }
}

// A person who stands in a doorway on the computer's way to its goal (the person's detonator)
// holds it up only for a moment: it gives way to them twice, then pushes past (bombs push each
// other apart), at every level. In a maze with one way between any two rooms, a computer that
// gave way for ever never reached its goal.
TEST_F(BothDetonatorsCarried, APersonStandingInADoorwayOnTheComputersWayHoldsItUpOnlyAMoment)
{
    for (Difficulty level : {EASY, MEDIUM, HARD}) {
        for (unsigned seed = 7101; seed <= 7112; ++seed) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", maze seed " << seed);
            startWorld(1, level, seed);
            seedComputerChoices(seed);
            Bomb* person = bombOf(LEFT_PLAYER);
            const std::vector<NodeAt> route = nodesOf(bombOf(RIGHT_PLAYER)->path);
            // The doorway between the third and the fourth room of the route.
            std::vector<NodeAt> rooms;
            for (const NodeAt& n : route)
                if (rooms.empty() || !(rooms.back() == n)) rooms.push_back(n);
            ASSERT_GE(rooms.size(), 5u);
            placeBomb(person, static_cast<float>((rooms[2].x + rooms[3].x + 1) * ROOM_SIZE / 2),
                      static_cast<float>((rooms[2].y + rooms[3].y + 1) * ROOM_SIZE / 2));
            KeepDistance(world().maze, person);
            ASSERT_EQ(person->leftHand, nullptr);
            ASSERT_EQ(person->rightHand, nullptr);
            expectRoundEndWithinTenMinutes();
            EXPECT_EQ(person->enabled, 0) << "the computer reached the person's detonator";
            TearDown();
        }
    }
}

// A person who holds their own detonator and the last match leaves the computer nothing to do
// but keep out of reach: it does not stand still waiting to be lit.
TEST_F(BothDetonatorsCarried, TheComputerKeepsAwayFromAPersonHoldingTheLastMatch)
{
    for (Difficulty level : {EASY, MEDIUM, HARD}) {
        for (unsigned seed : {5u, 17u, 4242u}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", maze seed " << seed);
            startWorld(1, level, seed);
            Bomb* person = bombOf(LEFT_PLAYER);
            Bomb* computer = bombOf(RIGHT_PLAYER);
            carryOwnDetonator(person);
            Object* match = lyingMatch();
            ASSERT_NE(match, nullptr);
            unlinkList(world().maze, match);
            setObject(person, match, 2);
            // The computer stands in a junction (it has a way out), the person in the next room.
            int x = 0, y = 0;
            for (int i = 0; i < MAZE_ROOMS * MAZE_ROOMS; ++i) {
                const Room room = GetRoom(world().maze, i % MAZE_ROOMS, i / MAZE_ROOMS);
                int open = 0;
                for (int side : {DIR_PLUS_X, DIR_MINUS_X, DIR_PLUS_Y, DIR_MINUS_Y}) open += (room & side) != 0;
                if (open < 3 || i % MAZE_ROOMS == 0 || i / MAZE_ROOMS == 0) continue;
                x = i % MAZE_ROOMS;
                y = i / MAZE_ROOMS;
                break;
            }
            ASSERT_GT(x + y, 0);
            const Room room = GetRoom(world().maze, x, y);
            const int nx = room & DIR_PLUS_X ? x + 1 : x - 1;
            placeBomb(computer, static_cast<float>((x + 0.5) * ROOM_SIZE), static_cast<float>((y + 0.5) * ROOM_SIZE));
            placeBomb(person, static_cast<float>((nx + 0.5) * ROOM_SIZE), static_cast<float>((y + 0.5) * ROOM_SIZE));
            resetAI(computer);
            for (int i = 0; i < 10000 / 16; ++i) tickInView();
            EXPECT_FALSE(person->burning == 0 && computer->burning) << "the person lit the computer standing still";
            EXPECT_GE(std::hypot(computer->x - person->x, computer->z - person->z), 20.0)
                << "the computer stands within reach of the match";
            TearDown();
        }
    }
}
