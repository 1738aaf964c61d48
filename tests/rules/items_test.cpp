// The round's items: where ReplaceObjects lays out the detonators, matches and scissors, and what
// happens when a bomb touches or uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "game/bomb.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/match.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "game/scissors.h"
#include "test_support.h"
#include "world_fixture.h"
#include "game/round.h"

namespace {

using Cues = std::vector<std::string>;

// An object that stands for whatever a hand already holds.
struct Held : Object {};

Object* heldObject(int type)
{
    Held* obj = new Held;
    obj->type = type;
    obj->destroy = destroyObject;
    obj->use = useObject;
    return obj;
}

class ItemWorld : public KeyboardWorld {
protected:
    static std::vector<Object*> listed()
    {
        std::vector<Object*> objects;
        for (Object* o = world().maze->head; o; o = o->next) objects.push_back(o);
        return objects;
    }

    static std::vector<int> types()
    {
        std::vector<int> t;
        for (Object* o : listed()) t.push_back(o->type);
        return t;
    }

    static Object* at(Object* obj, float x, float z)
    {
        obj->x = x;
        obj->z = z;
        return obj;
    }

    // Links an item into the maze where no bomb stands.
    static Object* lay(Object* obj)
    {
        linkList(world().maze, at(obj, 100.0f, 100.0f));
        return obj;
    }

};

// The ten room centres an item may land on along each axis.
bool isRoomCentre(float v)
{
    for (int k = 0; k < 10; ++k)
        if (v == 43.75f + 12.5f * k) return true;
    return false;
}

float centreFor(int draw)
{
    return 43.75f + 12.5f * static_cast<float>(draw % 10);
}

// ---------------------------------------------------------------------------------------------
// Placement

class Placement : public ItemWorld {};

TEST_F(Placement, DefaultRoundLaysOutFourItemsFromEightDraws)
{
    for (unsigned seed : {1u, 2u, 77u, 123456789u}) {
        SCOPED_TRACE(seed);
        gameSrand(seed);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(gameRand());
        gameSrand(seed);
        const long before = gameRandCalls();

        ReplaceObjects(world().maze);

        EXPECT_EQ(gameRandCalls() - before, 8);
        ASSERT_EQ(types(), (std::vector<int>{SCISSORS, MATCH, DETONATOR, DETONATOR}));
        EXPECT_EQ(world().maze->count, 4);
        const std::vector<Object*> items = listed();
        auto* rightDetonator = static_cast<Detonator*>(items[2]);
        auto* leftDetonator = static_cast<Detonator*>(items[3]);
        EXPECT_TRUE(sameColor(rightDetonator->color, thisGame.rightColor));
        EXPECT_TRUE(sameColor(leftDetonator->color, thisGame.leftColor));
        EXPECT_EQ(leftDetonator->color[3], 1.0f);
        EXPECT_EQ(rightDetonator->color[3], 1.0f);
        EXPECT_EQ(leftDetonator->size, 1.0f);

        // Created left detonator, right detonator, match, scissors; each takes x, then z.
        const Object* created[] = {items[3], items[2], items[1], items[0]};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(created[i]->x, centreFor(draws[2 * i]));
            EXPECT_EQ(created[i]->z, centreFor(draws[2 * i + 1]));
            EXPECT_EQ(created[i]->y, 0.0f);
            EXPECT_EQ(created[i]->owner, world().maze);
            EXPECT_EQ(created[i]->alwaysDraw, 0);
            EXPECT_EQ(created[i]->destroy, destroyObject);
        }
        EXPECT_EQ(items[3]->radius, 1.0f);
        EXPECT_EQ(items[2]->radius, 1.0f);
        EXPECT_EQ(items[1]->radius, 5.0f);
        EXPECT_EQ(items[0]->radius, 5.0f);
        EXPECT_EQ(items[3]->use, useDetonator);
        EXPECT_EQ(items[1]->use, useObject);
        EXPECT_EQ(items[0]->use, useObject);
    }
}

TEST_F(Placement, ItemsLandOnTheTenInnerRoomCentresOnly)
{
    thisGame.matches = 3;
    thisGame.scissors = 3;
    gameSrand(2024);
    std::set<float> xs, zs;
    for (int round = 0; round < 100; ++round) {
        ReplaceObjects(world().maze);
        for (Object* o : listed()) {
            EXPECT_TRUE(isRoomCentre(o->x)) << o->x;
            EXPECT_TRUE(isRoomCentre(o->z)) << o->z;
            EXPECT_EQ(o->y, 0.0f);
            xs.insert(o->x);
            zs.insert(o->z);
        }
    }
    EXPECT_EQ(xs.size(), 10u);  // every inner room is reachable, along both axes
    EXPECT_EQ(zs.size(), 10u);
    EXPECT_EQ(*xs.begin(), 43.75f);
    EXPECT_EQ(*xs.rbegin(), 156.25f);
}

TEST_F(Placement, SettingsChooseWhatIsPlaced)
{
    struct Case {
        const char* name;
        unsigned char detonators;
        int matches;
        int scissors;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"the defaults", 1, 1, 1, {SCISSORS, MATCH, DETONATOR, DETONATOR}},
        {"no matches or scissors", 1, 0, 0, {DETONATOR, DETONATOR}},
        {"negative counts", 1, -3, -1, {DETONATOR, DETONATOR}},
        {"no detonators", 0, 2, 1, {SCISSORS, MATCH, MATCH}},
        {"several of each", 1, 2, 3,
         {SCISSORS, SCISSORS, SCISSORS, MATCH, MATCH, DETONATOR, DETONATOR}},
        {"nothing at all", 0, 0, -7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thisGame.detonators = c.detonators;
        thisGame.matches = c.matches;
        thisGame.scissors = c.scissors;
        const long before = gameRandCalls();
        ReplaceObjects(world().maze);
        EXPECT_EQ(gameRandCalls() - before, 2 * static_cast<long>(c.types.size()));
        EXPECT_EQ(types(), c.types);
        EXPECT_EQ(world().maze->count, static_cast<int>(c.types.size()));
    }
}

TEST_F(Placement, NothingIsPlacedWhileAnExplosionRuns)
{
    ReplaceObjects(world().maze);
    ASSERT_EQ(world().maze->count, 4);
    Explosion* explosion = CreateExplosion(bombOf(LEFT_PLAYER));
    linkList(world().maze, explosion);
    const long before = gameRandCalls();

    ReplaceObjects(world().maze);

    EXPECT_EQ(gameRandCalls() - before, 0);
    EXPECT_EQ(listed(), std::vector<Object*>{explosion});
    EXPECT_EQ(world().maze->count, 1);

    // Once it has gone, the next call lays out a round again.
    destroyObject(explosion);
    ReplaceObjects(world().maze);
    EXPECT_EQ(world().maze->count, 4);
}

// ---------------------------------------------------------------------------------------------
// Contact

class ItemContact : public ItemWorld {};

TEST_F(ItemContact, WhatEachItemDoesToTheBombThatTouchesIt)
{
    enum Kind { LeftDetonator, RightDetonator, AMatch, AScissors };
    enum Hand { Empty, Full };
    enum Keeps { Nowhere, DetonatorHand, MatchHand };
    enum Victim { Nobody, LeftBomb, RightBomb };
    struct Case {
        const char* name;
        Kind item;
        bool leftTouches;
        bool sameColours;
        Hand hand;
        short result;
        int countAfter;  // out of the touched item and two others
        Keeps held;
        Victim victim;
        Cues cues;
    };
    const Case cases[] = {
        {"left bomb, own detonator", LeftDetonator, true, false, Empty, 1, 2, DetonatorHand,
         Nobody, {}},
        {"right bomb, own detonator", RightDetonator, false, false, Empty, 1, 2, DetonatorHand,
         Nobody, {}},
        {"left bomb, right detonator", RightDetonator, true, false, Empty, 1, 1, Nowhere,
         RightBomb, {"ka-boom.aiff"}},
        {"right bomb, left detonator", LeftDetonator, false, false, Empty, 1, 1, Nowhere,
         LeftBomb, {"ka-boom.aiff"}},
        {"right bomb, left detonator, detonator hand full", LeftDetonator, false, false, Full, 1,
         1, Nowhere, LeftBomb, {"ka-boom.aiff"}},
        {"same colours: right bomb, left player's detonator", LeftDetonator, false, true, Empty,
         1, 2, DetonatorHand, Nobody, {}},
        {"same colours: left bomb, right player's detonator", RightDetonator, true, true, Empty,
         1, 2, DetonatorHand, Nobody, {}},
        {"same colours: second detonator refused and gone", RightDetonator, true, true, Full, 1,
         2, Nowhere, Nobody, {}},
        {"match, empty match hand", AMatch, true, false, Empty, 0, 2, MatchHand, Nobody,
         {"match.aiff"}},
        {"match, right bomb", AMatch, false, false, Empty, 0, 2, MatchHand, Nobody,
         {"match.aiff"}},
        {"second match refused and gone", AMatch, true, false, Full, 0, 2, Nowhere, Nobody, {}},
        {"scissors", AScissors, true, false, Empty, 1, 2, Nowhere, Nobody, {}},
        {"scissors with full hands", AScissors, false, false, Full, 1, 2, Nowhere, Nobody, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMaze();
        world().inReset = 0;
        world().currentWallHeight = 8.0f;
        for (Bomb* bomb : world().bombs) {
            releaseHands(bomb);
            homeBomb(bomb);
        }
        bombOf(LEFT_PLAYER)->color = thisGame.leftColor;
        bombOf(RIGHT_PLAYER)->color = c.sameColours ? thisGame.leftColor : thisGame.rightColor;
        const Color& rightDetonatorColor = c.sameColours ? thisGame.leftColor : thisGame.rightColor;
        placeBomb(bombOf(LEFT_PLAYER), 60.0f, 70.0f);
        placeBomb(bombOf(RIGHT_PLAYER), 130.0f, 140.0f);

        Bomb* toucher = c.leftTouches ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER);
        if (c.hand == Full) {
            toucher->leftHand = heldObject(DETONATOR);
            toucher->rightHand = heldObject(MATCH);
        }
        lay(CreateMatch());
        Object* item = nullptr;
        switch (c.item) {
        case LeftDetonator: item = CreateDetonator(thisGame.leftColor.data()); break;
        case RightDetonator: item = CreateDetonator(rightDetonatorColor.data()); break;
        case AMatch: item = CreateMatch(); break;
        case AScissors: item = CreateScissors(); break;
        }
        ASSERT_NE(item, nullptr);
        linkList(world().maze, at(item, toucher->x, toucher->z));
        lay(CreateScissors());
        ASSERT_EQ(world().maze->count, 3);
        Object* const leftBefore = toucher->leftHand;
        Object* const rightBefore = toucher->rightHand;
        toucher->burning = 1;

        takeEvents();  // what happened before the touch is not the touch's
        const short result = item->collideAction(item, toucher);
        const GameEvents events = takeEvents();

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(world().maze->count, c.countAfter);
        EXPECT_EQ(static_cast<int>(listed().size()), c.countAfter);
        EXPECT_EQ(Cues(events.cues.begin(), events.cues.end()), c.cues);
        // What the game tells the world outside it of the touch: the item taken, or the blast.
        const Player touching = c.leftTouches ? LEFT_PLAYER : RIGHT_PLAYER;
        std::vector<Pickup> pickups;
        if (c.held == DetonatorHand) pickups.push_back({touching, DETONATOR});
        if (c.held == MatchHand) pickups.push_back({touching, MATCH});
        if (c.item == AScissors) pickups.push_back({touching, SCISSORS});
        EXPECT_EQ(events.pickups, pickups);
        std::vector<RoundBlast> blasts;
        if (c.victim != Nobody)
            blasts.push_back({c.victim == LeftBomb ? LEFT_PLAYER : RIGHT_PLAYER, BlastCause::Detonator});
        EXPECT_EQ(events.blasts, blasts);
        EXPECT_EQ(toucher->leftHand, c.held == DetonatorHand ? item : leftBefore);
        EXPECT_EQ(toucher->rightHand, c.held == MatchHand ? item : rightBefore);
        if (c.held != Nowhere) {  // only a kept item may still be read
            EXPECT_EQ(item->owner, nullptr);
            EXPECT_EQ(item->next, nullptr);
        }
        for (Object* o : listed()) EXPECT_NE(o, item);  // touched: never left lying

        Bomb* victim = c.victim == LeftBomb ? bombOf(LEFT_PLAYER) : c.victim == RightBomb ? bombOf(RIGHT_PLAYER) : nullptr;
        for (Bomb* bomb : world().bombs) {
            EXPECT_EQ(bomb->enabled, bomb == victim ? 0 : 1);
            EXPECT_EQ(bomb->visible, bomb == victim ? 0 : 1);
        }
        EXPECT_EQ(world().inReset, victim ? 1 : 0);
        EXPECT_EQ(world().currentWallHeight, victim ? -8.0f : 8.0f);
        if (victim) {
            // The blast sweeps every item away; only the explosion, at the victim, is left.
            ASSERT_NE(world().maze->head, nullptr);
            EXPECT_EQ(world().maze->head->type, EXPLOSION);
            EXPECT_EQ(world().maze->head->x, victim->x);
            EXPECT_EQ(world().maze->head->z, victim->z);
        } else {
            const std::vector<int> kinds = types();
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EXPLOSION), 0);
        }
        EXPECT_EQ(toucher->burning, c.item == AScissors ? 0 : 1);
    }
}

TEST_F(ItemContact, ScissorsPutTheFuseOutAndHalveIt)
{
    struct Case {
        const char* name;
        unsigned char burning;
        float fuse;
        int pairs;
        float after;
    };
    const Case cases[] = {
        {"lit fuse of 40", 1, 40.0f, 1, 20.0f},
        {"unlit fuse of 60", 0, 60.0f, 1, 30.0f},
        {"unlit fuse of 60, two pairs", 0, 60.0f, 2, 15.0f},
        {"lit fuse of 60, three pairs", 1, 60.0f, 3, 7.5f},
        {"half a segment left", 1, 0.5f, 1, 0.25f},
        {"a burnt-out fuse stays out", 1, 0.0f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMaze();
        homeBomb(bombOf(LEFT_PLAYER));
        bombOf(LEFT_PLAYER)->burning = c.burning;
        bombOf(LEFT_PLAYER)->fuse = c.fuse;
        bombOf(RIGHT_PLAYER)->burning = 1;
        for (int i = 0; i < c.pairs; ++i) {
            Object* scissors = lay(CreateScissors());
            const int count = world().maze->count;
            EXPECT_EQ(scissors->collideAction(scissors, bombOf(LEFT_PLAYER)), 1);
            EXPECT_EQ(world().maze->count, count - 1);
        }
        EXPECT_EQ(bombOf(LEFT_PLAYER)->fuse, c.after);
        EXPECT_EQ(bombOf(LEFT_PLAYER)->burning, 0);
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->burning, 1);  // only the toucher's fuse
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->fuse, 60.0f);
    }
}

TEST_F(ItemContact, ScanStopsAfterDetonatorsAndScissorsAndGoesOnAfterAMatch)
{
    // The bomb stands in the middle of an inner room, on top of everything laid there.
    const float x = 43.75f, z = 43.75f;
    struct Case {
        const char* name;
        bool scissorsFirst;
    };
    for (const Case& c : {Case{"match, then own detonator", false},
                          Case{"scissors, then match", true}}) {
        SCOPED_TRACE(c.name);
        clearMaze();
        releaseHands(bombOf(LEFT_PLAYER));
        homeBomb(bombOf(LEFT_PLAYER));
        placeBomb(bombOf(LEFT_PLAYER), x, z);
        bombOf(LEFT_PLAYER)->fuse = 40.0f;
        if (c.scissorsFirst) {
            linkList(world().maze, at(CreateMatch(), x, z));
            linkList(world().maze, at(CreateScissors(), x, z));  // the head: touched first
        } else {
            linkList(world().maze, at(CreateDetonator(thisGame.leftColor.data()), x, z));
            linkList(world().maze, at(CreateMatch(), x, z));
        }
        KeepDistance(world().maze, bombOf(LEFT_PLAYER));
        if (c.scissorsFirst) {
            EXPECT_EQ(bombOf(LEFT_PLAYER)->fuse, 20.0f);
            EXPECT_EQ(bombOf(LEFT_PLAYER)->rightHand, nullptr);  // the match was not reached
            EXPECT_EQ(types(), std::vector<int>{MATCH});
        } else {
            EXPECT_NE(bombOf(LEFT_PLAYER)->rightHand, nullptr);  // the match let the scan go on
            EXPECT_NE(bombOf(LEFT_PLAYER)->leftHand, nullptr);
            EXPECT_EQ(world().maze->count, 0);
        }
    }
}

TEST_F(ItemContact, TouchingAnExplosionBlowsTheBombUpWithoutASweep)
{
    clearMaze();
    Explosion* first = CreateExplosion(bombOf(LEFT_PLAYER));
    linkList(world().maze, first);
    Object* match = lay(CreateMatch());
    placeBomb(bombOf(RIGHT_PLAYER), 80.0f, 90.0f);
    takenCues();

    EXPECT_EQ(first->collideAction(first, bombOf(RIGHT_PLAYER)), 0);

    EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 0);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->visible, 0);
    EXPECT_EQ(world().inReset, 1);
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_EQ(takenCues(), Cues{"ka-boom.aiff"});
    ASSERT_EQ(world().maze->count, 3);
    const std::vector<Object*> objects = listed();
    EXPECT_EQ(objects[0]->type, EXPLOSION);
    EXPECT_EQ(objects[0]->x, 80.0f);
    EXPECT_EQ(objects[0]->z, 90.0f);
    EXPECT_EQ(objects[1], match);  // the items stay
    EXPECT_EQ(objects[2], first);
}

// ---------------------------------------------------------------------------------------------
// Detonators in the hand

class Detonators : public ItemWorld {};

TEST_F(Detonators, UsingACarriedDetonatorBlowsUpTheBombOfItsColour)
{
    struct Case {
        const char* name;
        bool leftCarries;
        bool sameColours;
        bool leftExplodes;
    };
    const Case cases[] = {
        {"left bomb uses its own", true, false, true},
        {"right bomb uses its own", false, false, false},
        {"same colours: right bomb's blows up the left bomb", false, true, true},
        {"same colours: left bomb's blows up the left bomb", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMaze();
        world().inReset = 0;
        world().currentWallHeight = 8.0f;
        for (Bomb* bomb : world().bombs) {
            releaseHands(bomb);
            homeBomb(bomb);
        }
        bombOf(RIGHT_PLAYER)->color = c.sameColours ? thisGame.leftColor : thisGame.rightColor;
        Bomb* carrier = c.leftCarries ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER);
        Object* detonator = CreateDetonator(carrier->color.data());
        linkList(world().maze, at(detonator, carrier->x, carrier->z));
        lay(CreateMatch());
        ASSERT_EQ(detonator->collideAction(detonator, carrier), 1);
        ASSERT_EQ(carrier->leftHand, detonator);

        takenCues();
        useBombObject(carrier);

        Bomb* victim = c.leftExplodes ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER);
        Bomb* survivor = c.leftExplodes ? bombOf(RIGHT_PLAYER) : bombOf(LEFT_PLAYER);
        EXPECT_EQ(victim->enabled, 0);
        EXPECT_EQ(victim->visible, 0);
        EXPECT_EQ(survivor->enabled, 1);
        EXPECT_EQ(world().inReset, 1);
        EXPECT_EQ(world().currentWallHeight, -8.0f);
        EXPECT_EQ(takenCues(), Cues{"ka-boom.aiff"});
        EXPECT_EQ(types(), std::vector<int>{EXPLOSION});  // the match was swept
        EXPECT_EQ(world().maze->head->x, victim->x);
        EXPECT_EQ(world().maze->head->z, victim->z);
        EXPECT_EQ(carrier->leftHand, detonator);  // kept until the next round
    }
}

TEST_F(Detonators, UsingItAgainDuringTheResetStartsANewExplosion)
{
    clearMaze();
    Object* detonator = CreateDetonator(thisGame.leftColor.data());
    linkList(world().maze, at(detonator, bombOf(LEFT_PLAYER)->x, bombOf(LEFT_PLAYER)->z));
    ASSERT_EQ(detonator->collideAction(detonator, bombOf(LEFT_PLAYER)), 1);
    takenCues();

    useBombObject(bombOf(LEFT_PLAYER));
    ASSERT_EQ(world().maze->count, 1);
    // The walls have started to rise again when the player presses the key once more.
    world().inReset = 0;
    world().currentWallHeight = 3.0f;
    useBombObject(bombOf(LEFT_PLAYER));

    EXPECT_EQ(takenCues(), (Cues{"ka-boom.aiff", "ka-boom.aiff"}));
    EXPECT_EQ(types(), (std::vector<int>{EXPLOSION, EXPLOSION}));
    for (Object* o : listed()) {
        EXPECT_EQ(o->x, bombOf(LEFT_PLAYER)->x);
        EXPECT_EQ(o->z, bombOf(LEFT_PLAYER)->z);
    }
    EXPECT_EQ(world().inReset, 1);
    EXPECT_EQ(world().currentWallHeight, -8.0f);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->leftHand, detonator);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->enabled, 1);

    // The round change releases it.
    homeBomb(bombOf(LEFT_PLAYER));
    EXPECT_EQ(bombOf(LEFT_PLAYER)->leftHand, nullptr);
}

}  // namespace

// An explosion grows at most 30 steps a second of game clock, so it lasts as long as a player
// can see on a fast machine; at 30 drawings a second or fewer every drawing is a step, as it
// always was, and it lives for 68 drawings.
TEST(ExplosionPace, LifetimeAtEachDrawingRate)
{
    struct Case {
        int drawingsPerSecond;
        int drawings;           // 0: not checked
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {
        {10, 68, 6.7, 6.7},
        {30, 68, 2.233, 2.234},
        {200, 0, 2.2, 2.35},
        {2000, 0, 2.2, 2.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawingsPerSecond);
        Explosion explosion;
        int drawings = 0;
        int now = 0;
        // 68 steps: the first shows the bubble alone, the 68th the full size.
        while (explosion.steps < 68) {
            now = static_cast<int>(static_cast<long>(drawings) * 1000 / c.drawingsPerSecond);
            explosionGrows(&explosion, now);
            ++drawings;
        }
        if (c.drawings) {
            EXPECT_EQ(drawings, c.drawings);
        }
        EXPECT_GE(now / 1000.0, c.minSeconds);
        EXPECT_LE(now / 1000.0, c.maxSeconds);
    }
}

namespace {

// An explosion drawn by both windows after every tick, the ticks `period` ms apart with a few
// ms of jitter, and with `hitchMillis` of stall once it has taken `hitchAfterSteps` steps.
// Returns the game time of the drawing that took the 68th step, and the most steps that one
// tick's two drawings took after the stall.
struct PaceRun {
    double seconds = 0.0;
    int stepsAfterHitch = 0;
};

PaceRun drawBothWindows(int period, int hitchAfterSteps = -1, int hitchMillis = 0)
{
    static const int jitter[] = {0, 3, -2, 1, -3, 2, -1, 3, -3, 0, 2, -2};
    Explosion explosion;
    PaceRun run;
    bool hitched = false;
    int now = 0;
    for (int tick = 0; explosion.steps < 68; ++tick) {
        const int before = explosion.steps;
        for (int window = 0; window < 2 && explosion.steps < 68; ++window) {
            explosionGrows(&explosion, now);
            if (explosion.steps == 68) run.seconds = now / 1000.0;
        }
        if (hitched && run.stepsAfterHitch < 0) run.stepsAfterHitch = explosion.steps - before;
        now += period + jitter[tick % 12];
        if (!hitched && hitchAfterSteps >= 0 && explosion.steps >= hitchAfterSteps) {
            now += hitchMillis;
            hitched = true;
            run.stepsAfterHitch = -1;
        }
    }
    return run;
}

}  // namespace

// Drawn by two windows at any frame rate, more than 30 drawings a second in all, an explosion
// lasts its 68 steps at 30 a second: a drawing that comes late is made up by the next one.
TEST(ExplosionPace, SteadyLengthWithTwoWindowsAtAnyFramePeriod)
{
    for (int period : {11, 17, 22, 33, 40}) {
        EXPECT_NEAR(drawBothWindows(period).seconds, 68.0 / 30.0, 0.25) << period << " ms frames";
    }
}

// A hitch is not made up in a burst: the tick after it grows two steps at most, and the
// explosion goes on at its pace, so it ends about as much later as the hitch lasted.
TEST(ExplosionPace, NoBurstAfterAHitch)
{
    for (int period : {11, 33}) {
        SCOPED_TRACE(period);
        const PaceRun run = drawBothWindows(period, 34, 1000);
        EXPECT_GE(run.stepsAfterHitch, 1);
        EXPECT_LE(run.stepsAfterHitch, 2);
        EXPECT_NEAR(run.seconds, 68.0 / 30.0 + 1.0, 0.25);
    }
    // One drawing at a time: the drawing after the hitch takes one step, the next one the
    // other step owed, and then the steps come a thirtieth of a second apart again.
    Explosion explosion;
    EXPECT_TRUE(explosionGrows(&explosion, 0));
    EXPECT_FALSE(explosionGrows(&explosion, 20));
    EXPECT_TRUE(explosionGrows(&explosion, 1000));
    EXPECT_TRUE(explosionGrows(&explosion, 1001));
    EXPECT_FALSE(explosionGrows(&explosion, 1002));
    EXPECT_FALSE(explosionGrows(&explosion, 1030));
    EXPECT_TRUE(explosionGrows(&explosion, 1034));
    EXPECT_EQ(explosion.steps, 4);
}
