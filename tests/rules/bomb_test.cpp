// The walking bombs: creation and the round reset, the walk and turn bits, the motion step and
// the burnt-out fuse, contact between the two bombs, and the objects in the two hands.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "test_support.h"
#include "world_fixture.h"
#include "game/round.h"
#include "game/sight.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

// One log for everything a test wants to see in order: cues, destroyed and used objects. The
// game hands its cues out as events (game/events.h); they go into the log before each object
// noted and before the log is read, so the log keeps the order things happened in.
std::vector<std::string> events;

// Drains the cues the game has queued since the last take and appends each one as "cue <name>".
// Calling it before every destroy or use entry puts a cue raised earlier ahead of that entry, so
// the log keeps the order things happened in.
void logCues()
{
    for (const char* cue : takeEvents().cues) events.push_back(std::string("cue ") + cue);
}

// The log, with the cues started so far.
const std::vector<std::string>& logged()
{
    // Flushes the pending cues first, so cues raised after the last noted object still show up at
    // the end of the returned log.
    logCues();
    return events;
}

// An object that writes its destruction and its use into the log.
struct Tracked : Object {
    // The number written into the log as "destroy N" or "use N"; tests pick distinct ids to tell
    // objects apart.
    int id = 0;
};

// Installed as the destroy hook by tracked(), which is the only reason the cast to Tracked holds.
// It flushes cues first, notes the id, and then passes the object on to destroyObject so it is
// still really destroyed.
void destroyTracked(Object* obj)
{
    logCues();
    events.push_back("destroy " + std::to_string(static_cast<Tracked*>(obj)->id));
    destroyObject(obj);
}

// The use hook only notes the use and destroys nothing, so a used object stays where it was (see
// UseActsOnTheDetonatorHandOnly).
void useTracked(Object* obj)
{
    logCues();
    events.push_back("use " + std::to_string(static_cast<Tracked*>(obj)->id));
}

// Builds a heap object with both hooks set. Once it is put into a hand or a maze list, it leaves
// through destroyTracked, and each removal shows up in the log.
Tracked* tracked(int id, int type)
{
    Tracked* obj = new Tracked;
    obj->id = id;
    obj->type = type;
    obj->destroy = destroyTracked;
    obj->use = useTracked;
    return obj;
}

// Clears the log (and the cues not yet taken) while it lives.
struct EventLog {
    // Drops any cues left over from earlier steps, so the test's log starts empty.
    EventLog()
    {
        takeEvents();
        events.clear();
    }
    // Clears again on the way out, so nothing this test raised leaks into the next test's log or
    // cue queue.
    ~EventLog()
    {
        takeEvents();
        events.clear();
    }
};

using Events = std::vector<std::string>;

// A keyboard bomb of the game's size and speeds, with no maze (it plans no route).
struct TestBomb {
    // Owned by this wrapper; the destructor frees it.
    Bomb* bomb;
    // Game-size defaults: radius 1.8, burn time 60 s, walk speed 17.6 and turn speed 360 given per
    // second. InitBombFillsEveryField shows these are stored per millisecond, as 0.0176 and 0.36.
    explicit TestBomb(float x = 100.0f, float z = 100.0f, float heading = 0.0f, int fuse = 60)
        : bomb(initBomb(1.8f, AZURE.data(), fuse, 60.0f, x, z, heading, 17.6f, 360.0f, 0, HARD))
    {
    }
    // Releases the hands before freeing the record, so a test may leave tracked objects in either
    // hand.
    ~TestBomb()
    {
        releaseHands(bomb);
        freeBomb(bomb);
    }
    // Copying is disabled so the record is freed exactly once.
    TestBomb(const TestBomb&) = delete;
    TestBomb& operator=(const TestBomb&) = delete;
    // Together with the conversion below, lets a TestBomb be passed straight to the game's Bomb*
    // functions and have its fields read through ->.
    Bomb* operator->() const { return bomb; }
    operator Bomb*() const { return bomb; }
};

// Fixture built on KeyboardWorld, which supplies world(), the maze list and both players' bombs
// used by the BombFuse tests.
class BombWorld : public KeyboardWorld {
protected:
    // Walks the maze list from head along next. Each comparison adds 1 on a match and 0 otherwise,
    // giving the number of objects of that type.
    static int countOf(int type)
    {
        int n = 0;
        for (Object* o = world().maze->head; o; o = o->next) n += o->type == type;
        return n;
    }

};

// ---------------------------------------------------------------------------------------------
// Record, creation and controls

TEST(BombRecord, InitBombFillsEveryField)
{
    // A local colour whose first component is zeroed after init, to show the bomb does not point
    // at the caller's array.
    Color color = GRAPE;
    Bomb* bomb = initBomb(1.8f, color.data(), 60, 60.0f, 193.75f, 6.25f, 180.0f, 17.6f, 360.0f,
                          0, HARD);
    color[0] = 0.0f;  // the bomb keeps its own copy

    EXPECT_EQ(bomb->radius, 1.8f);
    // Per-second speeds are divided by 1000 in double precision and then narrowed: 17.6 per second
    // becomes 0.0176 per millisecond.
    EXPECT_EQ(bomb->walkSpeed, static_cast<float>(17.6f / 1000.0));
    EXPECT_EQ(bomb->turnSpeed, static_cast<float>(360.0f / 1000.0));
    EXPECT_EQ(bomb->fuse, 60.0f);
    EXPECT_EQ(bomb->fullFuse, 60);
    // A 60-segment fuse over 60 seconds gives a rate of 1.0.
    EXPECT_EQ(bomb->burnRate, 1.0f);
    EXPECT_EQ(bomb->x, 193.75f);
    EXPECT_EQ(bomb->z, 6.25f);
    EXPECT_EQ(bomb->heading, 180.0f);
    // The home fields copy the starting position and heading; homeBomb returns the bomb to them.
    EXPECT_EQ(bomb->homeX, 193.75f);
    EXPECT_EQ(bomb->homeZ, 6.25f);
    EXPECT_EQ(bomb->homeHeading, 180.0f);
    // The feet rest on the floor: 1.35 radii, multiplied in double precision.
    EXPECT_EQ(bomb->y, static_cast<float>(static_cast<double>(1.8f) * 1.35));
    EXPECT_NEAR(bomb->y, 2.43f, 1e-6);
    EXPECT_EQ(bomb->color, GRAPE);
    EXPECT_EQ(bomb->burning, 0);
    EXPECT_EQ(bomb->lastActionTime, 0);
    EXPECT_EQ(bomb->motion, 0);
    EXPECT_EQ(bomb->enabled, 1);
    EXPECT_EQ(bomb->visible, 1);
    EXPECT_EQ(bomb->armAngle, 0.0f);
    EXPECT_EQ(bomb->legAngle, 0.0f);
    // HARD is stored as difficulty 2.
    EXPECT_EQ(bomb->difficulty, 2);
    EXPECT_EQ(bomb->robot, 0);
    EXPECT_EQ(bomb->leftHand, nullptr);
    EXPECT_EQ(bomb->rightHand, nullptr);
    EXPECT_EQ(bomb->path, nullptr);
    EXPECT_EQ(bomb->waypoint, nullptr);
    freeBomb(bomb);
}

// The length is capped at 60. The rate is the burn time divided by the capped length, and it is 0
// when the length is 0 or below, so no division by zero occurs.
TEST(BombRecord, FuseLengthIsCappedAtSixtyAndSetsTheBurnRate)
{
    struct Case {
        int length;
        float burnTime;
        int fullFuse;
        float burnRate;
    };
    // Worked rates: 1000 is capped to 60, and 30 s / 60 = 0.5. A length of 30 over 60 s gives 2.0.
    // A length of 59 over 59 s gives 1.0.
    const Case cases[] = {
        {60, 60.0f, 60, 1.0f},   // the game's bombs: one segment per second
        {61, 60.0f, 60, 1.0f},   // just above the cap
        {1000, 30.0f, 60, 0.5f},
        {59, 59.0f, 59, 1.0f},   // below the cap it is kept
        {30, 60.0f, 30, 2.0f},
        {1, 1.0f, 1, 1.0f},
        {0, 60.0f, 0, 0.0f},     // no fuse: nothing to burn, no rate
        {-5, 60.0f, -5, 0.0f},   // no lower bound on the length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Bomb* bomb = initBomb(1.8f, AZURE.data(), c.length, c.burnTime, 0.0f, 0.0f, 0.0f, 17.6f,
                              360.0f, 0, EASY);
        EXPECT_EQ(bomb->fullFuse, c.fullFuse);
        EXPECT_EQ(bomb->fuse, static_cast<float>(c.fullFuse));
        EXPECT_EQ(bomb->burnRate, c.burnRate);
        // Confirms the zero and negative lengths produce a finite rate rather than an infinity or
        // NaN.
        EXPECT_TRUE(std::isfinite(bomb->burnRate));
        freeBomb(bomb);
    }
}

// homeBomb restores position, heading, fuse and the play flags, and destroys whatever the hands
// hold. The motion bits, limb angles, step time and route pointers are left as they were.
TEST(BombRecord, HomeBombResetsTheRoundFieldsAndReleasesBothHands)
{
    EventLog log;
    // Fuse length 45, so the reset must refill the fuse to 45, not to the 60 cap.
    TestBomb bomb(6.25f, 193.75f, 180.0f, 45);
    // A local node whose address stands in for a route. homeBomb must leave both route pointers
    // aimed at it.
    PathNode node;
    bomb->burning = 1;
    bomb->enabled = 0;
    bomb->visible = 0;
    bomb->fuse = -0.25f;
    bomb->x = 77.0f;
    bomb->z = 88.0f;
    bomb->heading = 12.0f;
    bomb->motion = MOTION_FORWARD | MOTION_LEFT;
    bomb->armAngle = 30.0f;
    bomb->legAngle = -15.0f;
    bomb->lastActionTime = 4321;
    bomb->path = &node;
    bomb->waypoint = &node;
    // Both hands are filled with tracked objects so the reset's destroys appear in the log, left
    // hand before right.
    bomb->leftHand = tracked(1, DETONATOR);
    bomb->rightHand = tracked(2, MATCH);

    homeBomb(bomb);

    EXPECT_EQ(bomb->burning, 0);
    EXPECT_EQ(bomb->enabled, 1);
    EXPECT_EQ(bomb->visible, 1);
    // The fuse is refilled from fullFuse even though it had burnt below zero.
    EXPECT_EQ(bomb->fuse, 45.0f);
    EXPECT_EQ(bomb->x, 6.25f);
    EXPECT_EQ(bomb->z, 193.75f);
    EXPECT_EQ(bomb->heading, 180.0f);
    EXPECT_EQ(bomb->leftHand, nullptr);
    EXPECT_EQ(bomb->rightHand, nullptr);
    EXPECT_EQ(logged(), (Events{"destroy 1", "destroy 2"}));
    // What the round reset leaves alone: a held key keeps walking from home.
    EXPECT_EQ(bomb->motion, MOTION_FORWARD | MOTION_LEFT);
    EXPECT_EQ(bomb->armAngle, 30.0f);
    EXPECT_EQ(bomb->legAngle, -15.0f);
    EXPECT_EQ(bomb->lastActionTime, 4321);
    EXPECT_EQ(bomb->path, &node);
    EXPECT_EQ(bomb->waypoint, &node);
    // Cleared so the bomb no longer points at the local node for the second reset and the
    // teardown.
    bomb->path = nullptr;
    bomb->waypoint = nullptr;

    // Empty hands: nothing to release.
    events.clear();
    homeBomb(bomb);
    EXPECT_TRUE(logged().empty());
}

// startWalk and startTurn OR in whatever bits they are given. stopWalk clears forward and
// backward, stopTurn clears left and right, and allStop clears all four.
TEST(BombControls, SettersChangeOnlyTheirBits)
{
    enum Op { StartWalk, StopWalk, StartTurn, StopTurn, AllStop };
    constexpr int F = MOTION_FORWARD, B = MOTION_BACKWARD, R = MOTION_RIGHT, L = MOTION_LEFT;
    struct Case {
        const char* name;
        int before;
        Op op;
        int bits;
        int after;
    };
    const Case cases[] = {
        {"walk from rest", 0, StartWalk, F, F},
        {"walk while turning keeps the turn", R, StartWalk, F, F | R},
        {"walk again changes nothing", F, StartWalk, F, F},
        {"walk does not replace the opposite walk", F, StartWalk, B, F | B},
        {"start turn ors in any bits", 0, StartTurn, F, F},
        {"start walk ors in any bits", 0, StartWalk, L, L},
        {"turn while walking keeps the walk", B, StartTurn, L, B | L},
        {"stop walk keeps the turn", F | R, StopWalk, 0, R},
        {"stop walk clears both walk bits", F | B | L, StopWalk, 0, L},
        {"stop turn keeps the walk", F | R, StopTurn, 0, F},
        {"stop turn clears both turn bits", B | L | R, StopTurn, 0, B},
        {"stop walk at rest", 0, StopWalk, 0, 0},
        {"all stop", F | B | L | R, AllStop, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBomb bomb;
        // motion is stored as std::int8_t, so the case value is narrowed before the setter runs.
        bomb->motion = static_cast<std::int8_t>(c.before);
        // Only the start operations take bits; the stop operations ignore the case's bits column.
        switch (c.op) {
        case StartWalk: startWalk(bomb, c.bits); break;
        case StopWalk: stopWalk(bomb); break;
        case StartTurn: startTurn(bomb, c.bits); break;
        case StopTurn: stopTurn(bomb); break;
        case AllStop: allStop(bomb); break;
        }
        EXPECT_EQ(bomb->motion, c.after);
    }
}

// placeBomb moves x and z only. where reports x, y, z and heading from the record.
TEST(BombControls, WhereAndPlaceBomb)
{
    TestBomb bomb(10.0f, 20.0f, 45.0f);
    placeBomb(bomb, 30.0f, 40.0f);
    // Zero starts make any output that where failed to write show up as a mismatch.
    float x = 0, y = 0, z = 0, heading = 0;
    where(bomb, &x, &y, &z, &heading);
    EXPECT_EQ(x, 30.0f);
    EXPECT_EQ(z, 40.0f);
    EXPECT_EQ(y, bomb->y);
    EXPECT_EQ(heading, 45.0f);
    EXPECT_EQ(bomb->homeX, 10.0f);  // placing does not move the home
    EXPECT_EQ(bomb->homeZ, 20.0f);
}

// ---------------------------------------------------------------------------------------------
// Motion and fuse

TEST(BombMotion, TurnsAndWalksByTheElapsedTime)
{
    constexpr int F = MOTION_FORWARD, B = MOTION_BACKWARD, R = MOTION_RIGHT, L = MOTION_LEFT;
    // Left adds turnSpeed times the elapsed ms to the heading and right subtracts it. The heading
    // wraps by whole turns only past 360 or below 0: 350 + 740 = 1090 becomes 10, and 10 - 740 =
    // -730 becomes 350. The step is sin(heading) along x and cos(heading) along z, negated for
    // backward, and is taken after the turn: 80 + 10 = 90 degrees, then a 0.1 step along +x.
    struct Case {
        const char* name;
        float heading;
        int motion;
        int last;
        int now;
        float newHeading;
        float dx;
        float dz;
    };
    // One degree and 0.01 units per millisecond.
    const Case cases[] = {
        {"left from 350 by 20", 350, L, 0, 20, 10, 0, 0},
        {"right from 5 by 20", 5, R, 0, 20, 345, 0, 0},
        {"left to exactly 360 stays 360", 340, L, 0, 20, 360, 0, 0},
        {"right to exactly 0 stays 0", 20, R, 0, 20, 0, 0, 0},
        {"left by more than two turns", 350, L, 0, 740, 10, 0, 0},
        {"right by more than two turns", 10, R, 0, 740, 350, 0, 0},
        {"left and right cancel", 100, L | R, 0, 20, 100, 0, 0},
        {"no time has passed", 100, L, 500, 500, 100, 0, 0},
        {"forward at heading 0 walks +z", 0, F, 0, 1000, 0, 0, 10},
        {"forward at heading 90 walks +x", 90, F, 0, 1000, 90, 10, 0},
        {"forward at heading 180 walks -z", 180, F, 0, 1000, 180, 0, -10},
        {"backward at heading 0 walks -z", 0, B, 0, 1000, 0, 0, -10},
        {"backward at heading 270 walks +x", 270, B, 0, 1000, 270, 10, 0},
        {"forward at 30 degrees", 30, F, 0, 1000, 30, 5, 8.660254f},
        {"forward and backward cancel", 37, F | B, 0, 1000, 37, 0, 0},
        {"the turn comes before the step", 80, L | F, 0, 10, 90, 0.1f, 0},
        {"right turn then backward", 10, R | B, 0, 10, 0, 0, -0.1f},
        {"interval from the previous step", 0, F, 400, 1000, 0, 0, 6},
    };
    // bombAction takes its time from clock.now, so each case sets the time it needs.
    TestClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBomb bomb(100.0f, 100.0f, c.heading);
        // Round speeds of 1 degree and 0.01 units per ms make the expected values exact. For
        // example, 1000 ms at 30 degrees gives dx = 10·sin 30 = 5 and dz = 10·cos 30 ≈ 8.66.
        bomb->turnSpeed = 1.0f;
        bomb->walkSpeed = 0.01f;
        bomb->motion = static_cast<std::int8_t>(c.motion);
        bomb->lastActionTime = c.last;
        clock.now = c.now;
        bombAction(bomb);
        EXPECT_EQ(bomb->heading, c.newHeading);
        EXPECT_NEAR(bomb->x - 100.0f, c.dx, 1e-4);
        EXPECT_NEAR(bomb->z - 100.0f, c.dz, 1e-4);
        // Every step records its time, so the next interval runs from here. The last case's 400 to
        // 1000 ms gives 600 ms × 0.01 = 6.
        EXPECT_EQ(bomb->lastActionTime, c.now);
        EXPECT_EQ(bomb->enabled, 1);
    }
}

// At the game speeds, one second walks 17.6 units, and 500 ms at 0.36 degrees per ms turns 180
// degrees.
TEST(BombMotion, TheGameSpeedsWalkACellInAboutSevenTenthsOfASecond)
{
    TestClock clock;
    TestBomb bomb(6.25f, 6.25f, 0.0f);
    startWalk(bomb, MOTION_FORWARD);
    clock.now = 1000;  // the first step measures from clock zero
    bombAction(bomb);
    EXPECT_NEAR(bomb->z, 6.25f + 17.6f, 1e-3);
    EXPECT_EQ(bomb->x, 6.25f);

    stopWalk(bomb);
    startTurn(bomb, MOTION_LEFT);
    clock.now = 1500;  // half a second: half a circle
    bombAction(bomb);
    EXPECT_NEAR(bomb->heading, 180.0f, 1e-3);
}

// Any motion bit sets arm = 45·s and leg = -22·s, where s = sin(6π·t) and t is the clock in
// seconds. At 250 ms, s = sin(1.5π) = -1, giving -45 and 22. With no bits the limbs are set to 0,
// which overwrites the starting 12 and -6.
TEST(BombMotion, LimbsRestWithoutMotionAndSwingWithAnyBit)
{
    constexpr int F = MOTION_FORWARD, B = MOTION_BACKWARD, L = MOTION_LEFT;
    struct Case {
        const char* name;
        int motion;
        int now;
        float arm;
        float leg;
    };
    // At 250 ms the swing, sin(6 pi t), is at its lowest: -1.
    const Case cases[] = {
        {"no motion", 0, 250, 0.0f, 0.0f},
        {"walking", F, 250, -45.0f, 22.0f},
        {"turning on the spot", L, 250, -45.0f, 22.0f},
        {"forward and backward", F | B, 250, -45.0f, 22.0f},
        {"walking at a node of the swing", F, 0, 0.0f, 0.0f},
        {"walking at a whole second", F, 1000, 0.0f, 0.0f},
    };
    TestClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBomb bomb;
        // Non-zero starting angles show that rest puts the limbs back to 0 rather than leaving
        // them alone.
        bomb->armAngle = 12.0f;
        bomb->legAngle = -6.0f;
        bomb->motion = static_cast<std::int8_t>(c.motion);
        clock.now = c.now;
        bombAction(bomb);
        EXPECT_NEAR(bomb->armAngle, c.arm, 1e-4);
        EXPECT_NEAR(bomb->legAngle, c.leg, 1e-4);
    }
}

// The swing depends only on the clock, not on the bits or on lastActionTime, so the two bombs
// match at 123 ms even though their last steps differ.
TEST(BombMotion, TwoBombsSwingInTheSamePhase)
{
    TestClock clock;
    TestBomb a, b;
    a->motion = MOTION_FORWARD;
    b->motion = MOTION_LEFT;
    b->lastActionTime = 90;
    clock.now = 123;
    bombAction(a);
    bombAction(b);
    EXPECT_NE(a->armAngle, 0.0f);
    EXPECT_EQ(a->armAngle, b->armAngle);
    EXPECT_EQ(a->legAngle, b->legAngle);
}

// A disabled bomb keeps its position, heading and limbs, but its step time still advances to the
// clock.
TEST(BombMotion, DisabledBombStandsStillButKeepsTheClock)
{
    TestClock clock;
    TestBomb bomb(50.0f, 60.0f, 90.0f);
    bomb->enabled = 0;
    bomb->motion = MOTION_FORWARD | MOTION_LEFT;
    bomb->armAngle = 7.0f;
    bomb->legAngle = -3.0f;
    bomb->lastActionTime = 100;
    clock.now = 900;
    bombAction(bomb);
    EXPECT_EQ(bomb->x, 50.0f);
    EXPECT_EQ(bomb->z, 60.0f);
    EXPECT_EQ(bomb->heading, 90.0f);
    EXPECT_EQ(bomb->armAngle, 7.0f);
    EXPECT_EQ(bomb->legAngle, -3.0f);
    EXPECT_EQ(bomb->lastActionTime, 900);

    // Back in play it does not make up the time it spent exploded.
    bomb->enabled = 1;
    bomb->motion = MOTION_FORWARD;
    clock.now = 1000;
    bombAction(bomb);
    EXPECT_NEAR(bomb->x, 50.0f + 0.0176f * 100, 1e-4);
}

// startFuse sets burning and queues the fuse cue on every call. snuffFuse clears burning and
// leaves the fuse length where it was.
TEST(BombMotion, StartAndSnuffFuse)
{
    EventLog log;
    TestBomb bomb;
    bomb->fuse = 42.5f;
    startFuse(bomb);
    EXPECT_EQ(bomb->burning, 1);
    startFuse(bomb);  // lighting a lit fuse only plays the cue again
    EXPECT_EQ(bomb->burning, 1);
    EXPECT_EQ(logged(), (Events{"cue fuse.aiff", "cue fuse.aiff"}));
    snuffFuse(bomb);
    EXPECT_EQ(bomb->burning, 0);
    EXPECT_EQ(bomb->fuse, 42.5f);
}

// A lit fuse burns by game time while its bomb is in either player's view circle, at any tick
// length, and time out of both views does not count.
TEST(FuseInSight, AFullFuseLastsItsTimeAtAnyTickLengthWhileInEitherView)
{
    // Which view circles contain a bomb: Both, only the left player's, or only the right player's.
    enum Seen { Both, LeftOnly, RightOnly };
    struct Case {
        const char* name;
        int tickMillis;
        Seen leftBombSeen;
        Seen rightBombSeen;
        // With -1 the bomb is never hidden. Otherwise, 10 s of hiding should push the burn-out
        // from 60 to 70 s.
        int hiddenFromMillis = -1;  // the left bomb is out of both views for 10 s from here
        double leftSeconds = 60.0;
        double rightSeconds = 60.0;
    };
    const Case cases[] = {
        {"both in both views, 60 ticks a second", 16, Both, Both},
        {"the longest ticks", 50, Both, Both},
        {"2,000 ticks a second", 1, Both, Both},
        {"apart, each in its own view", 5, LeftOnly, RightOnly},
        {"each seen only by the other view", 33, RightOnly, LeftOnly},
        {"left bomb out of view for 10 s", 16, Both, Both, 20000, 70.0, 60.0},
    };
    // This test writes the world's bomb slots and both view circles, so the originals are saved
    // here and put back at the end.
    Bomb* const wereLeft = bombOf(LEFT_PLAYER);
    Bomb* const wereRight = bombOf(RIGHT_PLAYER);
    const ViewCircle wereCircles[2] = {sightOf(LEFT_PLAYER).circle, sightOf(RIGHT_PLAYER).circle};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBomb left(20.0f, 100.0f);
        TestBomb right(180.0f, 100.0f);
        // burnFuses works on the world's bombs, so the test bombs are put in the two slots.
        world().bombs[LEFT_PLAYER] = left.bomb;
        world().bombs[RIGHT_PLAYER] = right.bomb;
        for (Bomb* bomb : {left.bomb, right.bomb}) bomb->burning = 1;
        // Each view circle takes in the bombs the case says it sees, and nothing else.
        auto circleAround = [](std::initializer_list<const Bomb*> seen) {
            ViewCircle circle;
            circle.fcX = -1000.0f;
            for (const Bomb* bomb : seen) {
                circle.fcX = bomb->x;
                circle.fcZ = bomb->z;
            }
            circle.radius = 5.0f;
            return circle;
        };
        double leftOut = 0.0, rightOut = 0.0;
        // Ticks until both fuses are out, with a 200 s limit so a fuse that never burns ends the
        // loop.
        for (int now = 0; (leftOut == 0.0 || rightOut == 0.0) && now < 200000; now += c.tickMillis) {
            // The left bomb is hidden from both views for the 10 s starting at hiddenFromMillis.
            const bool hidden = c.hiddenFromMillis >= 0 && now >= c.hiddenFromMillis &&
                                now < c.hiddenFromMillis + 10000;
            for (Player view : {LEFT_PLAYER, RIGHT_PLAYER}) {
                std::vector<const Bomb*> seen;
                // Both is seen by every view. LeftOnly is seen only by the left view. For
                // RightOnly in the right view, false == false gives true.
                auto sees = [view](Seen s) {
                    return s == Both || (s == LeftOnly) == (view == LEFT_PLAYER);
                };
                if (!hidden && sees(c.leftBombSeen)) seen.push_back(left.bomb);
                if (sees(c.rightBombSeen)) seen.push_back(right.bomb);
                ViewCircle circle = circleAround({});
                // A circle centred at (100, 100) with radius 100 reaches both bombs, which are 80
                // units from the centre.
                if (seen.size() == 2) {
                    circle.fcX = 100.0f;
                    circle.fcZ = 100.0f;
                    circle.radius = 100.0f;
                } else if (seen.size() == 1) {
                    circle = circleAround({seen[0]});
                }
                sightOf(view).circle = circle;
            }
            // One tick of the given length in milliseconds. At 16 ms a tick, 3750 ticks make
            // exactly 60 s.
            burnFuses(static_cast<float>(c.tickMillis));
            // Time at the end of this tick, when the fuse is checked.
            const double seconds = (now + c.tickMillis) / 1000.0;
            // Records only the first tick at which the fuse is at or below zero.
            if (leftOut == 0.0 && left.bomb->fuse <= 0.0f) leftOut = seconds;
            if (rightOut == 0.0 && right.bomb->fuse <= 0.0f) rightOut = seconds;
        }
        EXPECT_NEAR(leftOut, c.leftSeconds, 0.1);
        EXPECT_NEAR(rightOut, c.rightSeconds, 0.1);
    }
    // Puts back the bombs and circles saved before the loop.
    world().bombs[LEFT_PLAYER] = wereLeft;
    world().bombs[RIGHT_PLAYER] = wereRight;
    sightOf(LEFT_PLAYER).circle = wereCircles[0];
    sightOf(RIGHT_PLAYER).circle = wereCircles[1];
}

class BombFuse : public BombWorld {};

// An item that notes, when it is swept away, how many explosions the list holds.
void destroyNotingExplosions(Object* obj)
{
    int explosions = 0;
    for (Object* o = world().maze->head; o; o = o->next) explosions += o->type == EXPLOSION;
    logCues();
    events.push_back("sweep with " + std::to_string(explosions) + " explosion");
    destroyObject(obj);
}

TEST_F(BombFuse, BurntOutFuseFollowsTheRoundEndProtocol)
{
    TestClock clock;
    events.clear();
    // The fixture's left-player bomb, so the round-end effects land on the real world.
    Bomb* bomb = bombOf(LEFT_PLAYER);
    takeEvents();
    ReplaceObjects(world().maze);
    Object* witness = tracked(5, MATCH);
    witness->destroy = destroyNotingExplosions;
    // Adds the witness to the list; five objects must be present before the explosion.
    linkList(world().maze, witness);
    ASSERT_EQ(world().maze->count, 5);
    placeBomb(bomb, 70.0f, 80.0f);
    bomb->fuse = 0.0f;  // out, though never lit
    bomb->burning = 0;
    // Motion bits are set to show that the exploding step neither walks nor turns.
    bomb->motion = MOTION_FORWARD | MOTION_RIGHT;
    clock.now = 500;

    bombAction(bomb);

    // Flags, the reset and the walls are set; the cue came with the explosion, before the sweep.
    EXPECT_EQ(bomb->enabled, 0);
    EXPECT_EQ(bomb->visible, 0);
    // The explosion starts the round reset and sets the wall height to -8.
    EXPECT_EQ(world().inReset, 1);
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    // The explosion is linked before the sweep, which leaves it alone.
    EXPECT_EQ(logged(), (Events{"cue ka-boom.aiff", "sweep with 1 explosion"}));

    // Afterwards the list holds the one explosion, where the bomb stood.
    ASSERT_EQ(world().maze->count, 1);
    Object* explosion = world().maze->head;
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->next, nullptr);
    EXPECT_EQ(explosion->type, EXPLOSION);
    EXPECT_EQ(explosion->owner, world().maze);
    EXPECT_EQ(explosion->x, 70.0f);
    EXPECT_EQ(explosion->y, 0.0f);
    EXPECT_EQ(explosion->z, 80.0f);
    EXPECT_EQ(explosion->radius, bomb->radius);
    EXPECT_EQ(explosion->alwaysDraw, 1);
    // The exploded bomb did not move or turn on the step it exploded.
    EXPECT_EQ(bomb->x, 70.0f);
    EXPECT_EQ(bomb->z, 80.0f);
    // 180 is the heading the bomb already had; the right-turn bit did not change it on the
    // exploding step.
    EXPECT_EQ(bomb->heading, 180.0f);
    EXPECT_EQ(bomb->lastActionTime, 500);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 1);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->visible, 1);

    // It does not explode again.
    EventLog log;
    clock.now = 600;
    // The bomb is now disabled, so a step with the fuse still at zero neither explodes nor logs
    // anything.
    bombAction(bomb);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(world().maze->count, 1);
    EXPECT_EQ(bomb->lastActionTime, 600);
}

// A bomb explodes only when enabled and with fuse at or below zero, whether or not it is burning.
// A disabled bomb at or below zero does nothing.
TEST_F(BombFuse, OnlyAnEnabledBombWithNoFuseLeftExplodes)
{
    struct Case {
        const char* name;
        float fuse;
        unsigned char burning;
        unsigned char enabled;
        bool explodes;
    };
    const Case cases[] = {
        {"unlit, no fuse", 0.0f, 0, 1, true},
        {"lit, burnt past zero", -0.5f, 1, 1, true},
        {"lit, a little left", 0.001f, 1, 1, false},
        {"full fuse", 60.0f, 0, 1, false},
        {"already exploded", 0.0f, 1, 0, false},
        {"already exploded, below zero", -3.0f, 0, 0, false},
    };
    TestClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        // Reset the round flags each case so the explosion's effects are visible against known
        // values.
        world().inReset = 0;
        world().currentWallHeight = 8.0f;
        bombOf(RIGHT_PLAYER)->fuse = c.fuse;
        bombOf(RIGHT_PLAYER)->burning = c.burning;
        bombOf(RIGHT_PLAYER)->enabled = c.enabled;
        bombOf(RIGHT_PLAYER)->visible = c.enabled;
        // Advances the clock so each case's step has its own time.
        clock.now += 10;
        bombAction(bombOf(RIGHT_PLAYER));
        EXPECT_EQ(countOf(EXPLOSION), c.explodes ? 1 : 0);
        EXPECT_EQ(logged(), c.explodes ? Events{"cue ka-boom.aiff"} : Events{});
        EXPECT_EQ(world().inReset, c.explodes ? 1 : 0);
        EXPECT_EQ(world().currentWallHeight, c.explodes ? -8.0f : 8.0f);
        if (c.explodes) {
            EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 0);
        }
        while (world().maze->head) destroyObject(world().maze->head);
    }
}

// After the left bomb explodes, the right bomb still walks past z 6.25 and swings its limbs while
// inReset is set.
TEST_F(BombFuse, SurvivorKeepsWalkingDuringTheReset)
{
    TestClock clock;
    bombOf(LEFT_PLAYER)->fuse = 0.0f;
    bombOf(RIGHT_PLAYER)->motion = MOTION_FORWARD;
    clock.now = 100;
    bombAction(bombOf(LEFT_PLAYER));
    bombAction(bombOf(RIGHT_PLAYER));
    ASSERT_EQ(world().inReset, 1);
    EXPECT_GT(bombOf(RIGHT_PLAYER)->z, 6.25f);
    EXPECT_NE(bombOf(RIGHT_PLAYER)->armAngle, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Contact between bombs

float collisionRadius()
{
    TestBomb bomb;
    float x, y, z, r;
    getCollisionRegion(bomb, &x, &y, &z, &r);
    return r;
}

// The region is centred on the bomb at its own y, with radius 1.33 body radii: 1.8 × 1.33 = 2.394.
TEST(BombCollide, CollisionRegionIsTheBodyScaledBy133)
{
    TestBomb bomb(12.0f, 34.0f);
    float x = 0, y = 0, z = 0, r = 0;
    getCollisionRegion(bomb, &x, &y, &z, &r);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, bomb->y);
    EXPECT_EQ(z, 34.0f);
    EXPECT_EQ(r, static_cast<float>(static_cast<double>(1.8f) * 1.33));
    EXPECT_NEAR(r, 2.394f, 1e-6);
}

// Contact means the floor distance is strictly below the sum of both region radii, 4.788; at
// exactly that distance there is no contact. The overlap is 4.788 minus the distance. Mode 0 only
// reports, mode 1 moves the bomb half the overlap away from the other, and any other mode moves it
// the whole overlap. At distance 4: 0.788 whole, 0.394 half.
TEST(BombCollide, ContactAndPushOut)
{
    const float r = collisionRadius();
    const float limit = static_cast<float>(r + 1.33 * 1.8f);  // 4.788
    // The largest float below the limit, the closest case that still counts as contact.
    const float inside = std::nextafter(limit, 0.0f);
    struct Case {
        const char* name;
        float bx, bz, ox, oz;
        int mode;
        int contact;
        float x, z;
    };
    // The diagonal cases sit 4 apart along (2.4, 3.2), so the push splits 0.6 into x and 0.8 into
    // z.
    const float half1 = (limit - 4.0f) * 0.5f;
    const float whole1 = limit - 4.0f;
    const Case cases[] = {
        {"far apart", 10, 10, 20, 10, 2, 0, 10, 10},
        {"exactly the limit apart", 0, 0, limit, 0, 2, 0, 0, 0},
        {"exactly the limit apart along z", 0, 0, 0, limit, 2, 0, 0, 0},
        {"just inside the limit, mode 0", 0, 0, inside, 0, 0, 1, 0, 0},
        {"mode 0 only reports", 10, 10, 14, 10, 0, 1, 10, 10},
        {"mode 1 moves half the overlap", 10, 10, 14, 10, 1, 1, 10 - half1, 10},
        {"mode 1 from the other side", 14, 10, 10, 10, 1, 1, 14 + half1, 10},
        {"mode 2 moves the whole overlap", 10, 10, 14, 10, 2, 1, 10 - whole1, 10},
        {"any other mode moves the whole overlap", 10, 10, 14, 10, -1, 1, 10 - whole1, 10},
        {"mode 1 along z", 10, 10, 10, 14, 1, 1, 10, 10 - half1},
        {"mode 2 along -z", 10, 14, 10, 10, 2, 1, 10, 14 + whole1},
        {"mode 2 diagonal", 10, 10, 12.4f, 13.2f, 2, 1, 10 - whole1 * 0.6f, 10 - whole1 * 0.8f},
        {"mode 1 diagonal", 12.4f, 13.2f, 10, 10, 1, 1, 12.4f + half1 * 0.6f,
         13.2f + half1 * 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        // For the boundary cases, confirms that the distance, computed in double and narrowed,
        // equals the limit exactly, so "no contact" is tested right at the edge and not lost to
        // rounding.
        if (c.ox == limit || c.oz == limit) {
            // The floor distance, as the contact test takes it, is the limit itself.
            const float dx = c.bx - c.ox, dz = c.bz - c.oz;
            ASSERT_EQ(static_cast<float>(std::sqrt(static_cast<double>(dz * dz + dx * dx))), limit);
        }
        TestBomb bomb(c.bx, c.bz), other(c.ox, c.oz);
        // The y value is set far off to show that contact uses x and z only.
        bomb->y = 50.0f;  // heights do not count
        EXPECT_EQ(collide(bomb, c.ox, c.oz, r, c.mode, other), c.contact);
        EXPECT_NEAR(bomb->x, c.x, 1e-5);
        EXPECT_NEAR(bomb->z, c.z, 1e-5);
        // collide moves only its first bomb; the other is unchanged.
        EXPECT_EQ(other->x, c.ox);  // only the given bomb moves
        EXPECT_EQ(other->z, c.oz);
        EXPECT_TRUE(logged().empty());
    }
}

// The game tick's pairing: both regions first, then each bomb moves half the overlap.
void tickCollide(Bomb* left, Bomb* right, int* leftResult, int* rightResult)
{
    float lx, ly, lz, lr, rx, ry, rz, rr;
    getCollisionRegion(left, &lx, &ly, &lz, &lr);
    getCollisionRegion(right, &rx, &ry, &rz, &rr);
    *leftResult = collide(left, rx, rz, rr, 1, right);
    *rightResult = collide(right, lx, lz, lr, 1, left);
}

// Starting 2.236 apart, each bomb is pushed half the overlap in opposite directions. They end
// exactly the limit apart, with their midpoint (51, 50.5) unchanged.
TEST(BombCollide, TouchingBombsEndExactlyTheLimitApart)
{
    const float limit = static_cast<float>(collisionRadius() + 1.33 * 1.8f);
    TestBomb left(50.0f, 50.0f), right(52.0f, 51.0f);
    int l = 0, r = 0;
    tickCollide(left, right, &l, &r);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(r, 1);
    EXPECT_NEAR(std::hypot(left->x - right->x, left->z - right->z), limit, 1e-4);
    EXPECT_NEAR((left->x + right->x) / 2, 51.0f, 1e-5);  // both moved by the same amount
    EXPECT_NEAR((left->z + right->z) / 2, 50.5f, 1e-5);
}

// At zero distance the two bombs are still parted, along x only and in opposite directions, each
// by half the limit. This holds in either call order.
TEST(BombCollide, BombsOnTheSameSpotArePartedInOppositeDirections)
{
    const float limit = static_cast<float>(collisionRadius() + 1.33 * 1.8f);
    TestBomb a(50.0f, 70.0f), b(50.0f, 70.0f);
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        placeBomb(a, 50.0f, 70.0f);
        placeBomb(b, 50.0f, 70.0f);
        Bomb* left = leftFirst ? a.bomb : b.bomb;
        Bomb* right = leftFirst ? b.bomb : a.bomb;
        int l = 0, r = 0;
        tickCollide(left, right, &l, &r);
        EXPECT_EQ(l, 1);
        EXPECT_EQ(r, 1);
        for (Bomb* bomb : {left, right}) {
            EXPECT_TRUE(std::isfinite(bomb->x));
            EXPECT_TRUE(std::isfinite(bomb->z));
            EXPECT_EQ(bomb->z, 70.0f);
        }
        EXPECT_NEAR(std::fabs(left->x - 50.0f), limit / 2, 1e-5);
        EXPECT_EQ(left->x - 50.0f, -(right->x - 50.0f));
        // Parted for good: the next tick finds them exactly touching, not overlapping.
        tickCollide(left, right, &l, &r);
        EXPECT_NEAR(std::fabs(left->x - right->x), limit, 1e-4);
    }
}

// On contact in any mode, a match in the right hand lights the other bomb, queues the fuse cue and
// is destroyed, emptying the hand. This happens even if the other bomb is already burning or
// exploded. Out of reach, or with a detonator in that hand, nothing happens.
TEST(BombCollide, CarriedMatchLightsTheOtherBombOnce)
{
    const float r = collisionRadius();
    constexpr bool spent = true, kept = false;
    struct Case {
        const char* name;
        int handType;
        float distance;
        int mode;
        unsigned char otherEnabled;
        unsigned char otherBurning;
        bool matchSpent;
        int contact;
    };
    const Case cases[] = {
        {"touching, mode 1", MATCH, 3.0f, 1, 1, 0, spent, 1},
        {"touching, mode 0", MATCH, 3.0f, 0, 1, 0, spent, 1},
        {"touching, mode 2", MATCH, 3.0f, 2, 1, 0, spent, 1},
        {"out of reach", MATCH, 6.0f, 1, 1, 0, kept, 0},
        {"other bomb already burning", MATCH, 3.0f, 1, 1, 1, spent, 1},
        {"other bomb exploded", MATCH, 3.0f, 1, 0, 0, spent, 1},
        {"a detonator in the match hand", DETONATOR, 3.0f, 1, 1, 0, kept, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TestBomb carrier(100.0f, 100.0f), other(100.0f + c.distance, 100.0f);
        other->enabled = c.otherEnabled;
        other->visible = c.otherEnabled;
        other->burning = c.otherBurning;
        // A tracked object, so the match's destruction appears in the log after the fuse cue.
        carrier->rightHand = tracked(7, c.handType);

        EXPECT_EQ(collide(carrier, other->x, other->z, r, c.mode, other), c.contact);
        if (c.matchSpent) {
            EXPECT_EQ(logged(), (Events{"cue fuse.aiff", "destroy 7"}));
            EXPECT_EQ(carrier->rightHand, nullptr);
            EXPECT_EQ(other->burning, 1);
        } else {
            EXPECT_TRUE(logged().empty());
            EXPECT_NE(carrier->rightHand, nullptr);
            EXPECT_EQ(other->burning, c.otherBurning);
        }
        EXPECT_EQ(carrier->burning, 0);
        // Lighting sets burning only; enabled keeps the case's value.
        EXPECT_EQ(other->enabled, c.otherEnabled);  // lighting does not bring it back
        if (c.contact && c.mode != 0) {
            // The other bomb is on the +x side, so a moving mode pushes the carrier back below
            // 100.
            EXPECT_LT(carrier->x, 100.0f);  // still blocked
        }

        // The next tick of the same contact finds an empty match hand.
        events.clear();
        collide(carrier, other->x, other->z, r, c.mode, other);
        EXPECT_TRUE(logged().empty());
    }
}

// With both bombs carrying matches, each lights the other. The left bomb's collide runs first, so
// its cue and destroy come first in the log.
TEST(BombCollide, TwoMatchCarriersLightEachOther)
{
    EventLog log;
    TestBomb left(50.0f, 50.0f), right(53.0f, 50.0f);
    left->rightHand = tracked(1, MATCH);
    right->rightHand = tracked(2, MATCH);
    int l = 0, r = 0;
    tickCollide(left, right, &l, &r);
    EXPECT_EQ(left->burning, 1);
    EXPECT_EQ(right->burning, 1);
    EXPECT_EQ(logged(), (Events{"cue fuse.aiff", "destroy 1", "cue fuse.aiff", "destroy 2"}));
}

// ---------------------------------------------------------------------------------------------
// The objects in the hands

TEST(BombHands, GetObjectBySlot)
{
    TestBomb bomb;
    bomb->leftHand = tracked(1, DETONATOR);
    bomb->rightHand = tracked(2, MATCH);
    const struct {
        char slot;
        Object* expected;
    } cases[] = {
        {1, bomb->leftHand}, {2, bomb->rightHand}, {0, nullptr}, {3, nullptr}, {-1, nullptr},
        {'1', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        EXPECT_EQ(getObject(bomb, c.slot), c.expected);
    }
}

// setObject puts the object in an empty hand: slot 1 for the left hand silently, slot 2 for the
// right hand with the match cue. A full hand or a bad slot destroys the offered object and leaves
// both hands unchanged.
TEST(BombHands, SetObjectTakesIntoAnEmptyHandAndReleasesARefusedObject)
{
    enum Where { Left, Right, Refused };
    struct Case {
        const char* name;
        char slot;
        bool leftFull;
        bool rightFull;
        Where where;
        Events events;
    };
    const Case cases[] = {
        {"detonator hand empty", 1, false, false, Left, {}},
        {"detonator hand empty, match hand full", 1, false, true, Left, {}},
        {"match hand empty", 2, false, false, Right, {"cue match.aiff"}},
        {"match hand empty, detonator hand full", 2, true, false, Right, {"cue match.aiff"}},
        {"detonator hand full", 1, true, false, Refused, {"destroy 9"}},
        {"match hand full", 2, false, true, Refused, {"destroy 9"}},
        {"no such hand", 0, false, false, Refused, {"destroy 9"}},
        {"no such hand either", 3, false, false, Refused, {"destroy 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TestBomb bomb;
        Object* left = c.leftFull ? tracked(1, DETONATOR) : nullptr;
        Object* right = c.rightFull ? tracked(2, MATCH) : nullptr;
        bomb->leftHand = left;
        bomb->rightHand = right;
        // Offered as id 9, so a refusal shows up as "destroy 9".
        Object* offered = tracked(9, c.slot == 2 ? MATCH : DETONATOR);

        setObject(bomb, offered, c.slot);

        EXPECT_EQ(logged(), c.events);
        EXPECT_EQ(bomb->leftHand, c.where == Left ? offered : left);
        EXPECT_EQ(bomb->rightHand, c.where == Right ? offered : right);
    }
}

// A match taken into the hand starts its cue once, as the game's event; the game plays no sound.
TEST(BombHands, AMatchTakenStartsItsCueAsAnEvent)
{
    TestBomb bomb;
    takeEvents();
    std::vector<std::string> played;
    // A sink recording anything the game plays directly; it must stay empty.
    setCueSink([&](const char* name) { played.emplace_back(name); });
    Object* match = tracked(1, MATCH);
    setObject(bomb, match, 2);
    // Restores a do-nothing sink before played goes out of scope, so the lambda that captured it
    // is never called afterwards.
    setCueSink([](const char*) {});
    EXPECT_TRUE(played.empty()) << "nothing played by the game itself";
    const GameEvents happened = takeEvents();
    ASSERT_EQ(happened.cues.size(), 1u);
    EXPECT_STREQ(happened.cues[0], "match.aiff");
    EXPECT_EQ(bomb->rightHand, match);
}

// useBombObject calls the use hook of the left-hand object only. The right hand is never used, an
// empty left hand does nothing, and a disabled bomb still uses its left-hand object.
TEST(BombHands, UseActsOnTheDetonatorHandOnly)
{
    struct Case {
        const char* name;
        bool left;
        bool right;
        unsigned char enabled;
        Events events;
    };
    const Case cases[] = {
        {"both hands full", true, true, 1, {"use 1"}},
        {"detonator hand only", true, false, 1, {"use 1"}},
        {"match hand only", false, true, 1, {}},
        {"empty hands", false, false, 1, {}},
        {"exploded bomb still uses it", true, false, 0, {"use 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TestBomb bomb;
        bomb->enabled = c.enabled;
        Object* left = c.left ? tracked(1, DETONATOR) : nullptr;
        Object* right = c.right ? tracked(2, MATCH) : nullptr;
        bomb->leftHand = left;
        bomb->rightHand = right;
        useBombObject(bomb);
        EXPECT_EQ(logged(), c.events);
        EXPECT_EQ(bomb->leftHand, left);  // the used object stays in the hand
        EXPECT_EQ(bomb->rightHand, right);
    }
}

}  // namespace
