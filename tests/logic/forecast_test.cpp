// The joining player's own bomb, foreseen: it walks at once with the game's own motion and walls,
// the host's word sets it right by walking the passes the host has not seen once more, and a
// correction is shown smoothly, a jump at once.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bomb.h"
#include "game/maze.h"
#include "game/tick.h"
#include "game/world.h"
#include "net/forecast.h"
#include "test_support.h"
#include "world_fixture.h"

namespace {

constexpr int PASS = 16;  // a pass of the main loop at about 60 frames a second

class Forecast : public KeyboardWorld {
protected:
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        world().maze->rooms.assign(world().maze->rooms.size(), DIR_PLUS_Y | DIR_MINUS_Y | DIR_PLUS_X | DIR_MINUS_X);
        clearMaze();
    }

    BombPose home() const { return {bombOf(RIGHT_PLAYER)->x, bombOf(RIGHT_PLAYER)->z, bombOf(RIGHT_PLAYER)->heading, 0.0f, 0.0f}; }

    // The right bomb walked by the game itself (its motion, then the walls), pass by pass, as the
    // host's tick walks it.
    BombPose gameWalks(const BombPose& from, std::int8_t motion, int passes)
    {
        Bomb bomb = *bombOf(RIGHT_PLAYER);
        bomb.x = from.x;
        bomb.z = from.z;
        bomb.heading = from.heading;
        bomb.motion = motion;
        bomb.lastActionTime = clock.now;
        for (int i = 0; i < passes; ++i) {
            clock.now += PASS;
            bombAction(&bomb);
            KeepDistance(world().maze, &bomb);
        }
        return {bomb.x, bomb.z, bomb.heading, bomb.armAngle, bomb.legAngle};
    }

    // `count` passes of the forecast with `motion` held, numbered on from `sequence`.
    void passes(OwnBombForecast& forecast, std::uint32_t& sequence, std::int8_t motion, int count)
    {
        for (int i = 0; i < count; ++i, clock.now += PASS)
            forecast.pass(++sequence, motion, clock.now, clock.now + PASS, *bombOf(RIGHT_PLAYER), world().maze);
    }

    TestClock clock;
};

TEST_F(Forecast, TheOwnBombWalksInThePassThatSeesTheKey)
{
    OwnBombForecast forecast;
    forecast.confirm(home(), 0, true, *bombOf(RIGHT_PLAYER), world().maze);
    ASSERT_TRUE(forecast.running());
    std::uint32_t sequence = 0;
    const int start = clock.now;
    passes(forecast, sequence, MOTION_FORWARD, 1);
    EXPECT_GT(forecast.shown().z, home().z) << "the first pass with the key held walks the bomb";

    // The same walk as the game's own, pass for pass, turns included.
    passes(forecast, sequence, MOTION_FORWARD | MOTION_LEFT, 20);
    clock.now = start;
    BombPose game = gameWalks(home(), MOTION_FORWARD, 1);
    game = gameWalks(game, MOTION_FORWARD | MOTION_LEFT, 20);
    EXPECT_FLOAT_EQ(forecast.foreseen().x, game.x);
    EXPECT_FLOAT_EQ(forecast.foreseen().z, game.z);
    EXPECT_FLOAT_EQ(forecast.foreseen().heading, game.heading);
}

TEST_F(Forecast, WallsHoldTheForecastAsTheyHoldTheBomb)
{
    // The home room is closed towards +z: walking on for two seconds ends at the wall, where
    // the game's own walk ends.
    world().maze->rooms[static_cast<std::size_t>(FindOffset(world().maze, 0, 0))] = DIR_PLUS_X;
    OwnBombForecast forecast;
    forecast.confirm(home(), 0, true, *bombOf(RIGHT_PLAYER), world().maze);
    std::uint32_t sequence = 0;
    const int start = clock.now;
    passes(forecast, sequence, MOTION_FORWARD, 120);
    clock.now = start;
    const BombPose game = gameWalks(home(), MOTION_FORWARD, 120);
    EXPECT_FLOAT_EQ(forecast.foreseen().z, game.z);
    EXPECT_LT(forecast.foreseen().z, 12.5f) << "the forecast walked through the wall";
}

TEST_F(Forecast, TheHostsWordIsReplayedWithThePassesItHasNotSeen)
{
    OwnBombForecast forecast;
    forecast.confirm(home(), 0, true, *bombOf(RIGHT_PLAYER), world().maze);
    std::uint32_t sequence = 0;
    const int start = clock.now;
    passes(forecast, sequence, MOTION_FORWARD, 10);
    const BombPose before = forecast.foreseen();

    // The host has acted on the first four inputs: the bomb stands where those four passes took
    // it. The six after are walked again from there, and the forecast stays where it was.
    clock.now = start;
    const BombPose host = gameWalks(home(), MOTION_FORWARD, 4);
    forecast.confirm(host, 4, true, *bombOf(RIGHT_PLAYER), world().maze);
    EXPECT_EQ(forecast.unconfirmed(), 6u);
    EXPECT_NEAR(forecast.foreseen().z, before.z, 1e-4);
    EXPECT_NEAR(forecast.lastCorrection(), 0.0, 1e-4);

    // A later word that confirms them all leaves nothing to walk again.
    clock.now = start;
    forecast.confirm(gameWalks(home(), MOTION_FORWARD, 10), sequence, true, *bombOf(RIGHT_PLAYER), world().maze);
    EXPECT_EQ(forecast.unconfirmed(), 0u);
    EXPECT_NEAR(forecast.foreseen().z, before.z, 1e-4);
}

TEST_F(Forecast, ACorrectionIsShownSmoothlyAndAJumpAtOnce)
{
    OwnBombForecast forecast;
    forecast.confirm(home(), 0, true, *bombOf(RIGHT_PLAYER), world().maze);
    std::uint32_t sequence = 0;

    // The host puts the bomb 1.5 further along x than foreseen (a push from the other bomb).
    BombPose pushed = home();
    pushed.x += 1.5f;
    forecast.confirm(pushed, sequence, true, *bombOf(RIGHT_PLAYER), world().maze);
    EXPECT_FLOAT_EQ(forecast.foreseen().x, pushed.x);
    EXPECT_FLOAT_EQ(forecast.shown().x, home().x) << "the bomb shown leapt with the correction";
    EXPECT_NEAR(forecast.lastCorrection(), 1.5, 1e-5);
    passes(forecast, sequence, 0, 1);
    const float afterOne = forecast.shown().x;
    EXPECT_GT(afterOne, home().x);
    EXPECT_LT(afterOne - home().x, 0.5f) << "one pass took up most of the correction";
    passes(forecast, sequence, 0, 20);  // a third of a second
    EXPECT_NEAR(forecast.shown().x, pushed.x, 0.01f);

    // Sent home at a round's start: shown there at once.
    BombPose far{193.75f, 193.75f, 180.0f, 0.0f, 0.0f};
    forecast.confirm(far, sequence, true, *bombOf(RIGHT_PLAYER), world().maze);
    EXPECT_FLOAT_EQ(forecast.shown().x, far.x);
    EXPECT_FLOAT_EQ(forecast.shown().z, far.z);
}

TEST_F(Forecast, ABombThePlayerDoesNotSteerIsTheHosts)
{
    // Paused, the computer steering, the bomb blown up: the host's word is shown as it is, and
    // no key walks the bomb.
    OwnBombForecast forecast;
    forecast.confirm(home(), 0, true, *bombOf(RIGHT_PLAYER), world().maze);
    std::uint32_t sequence = 0;
    passes(forecast, sequence, MOTION_FORWARD, 5);
    BombPose host = home();
    host.x += 3.0f;
    forecast.confirm(host, 2, false, *bombOf(RIGHT_PLAYER), world().maze);
    EXPECT_FALSE(forecast.running());
    EXPECT_EQ(forecast.unconfirmed(), 0u);
    passes(forecast, sequence, MOTION_FORWARD, 5);
    EXPECT_FLOAT_EQ(forecast.shown().x, host.x);
    EXPECT_FLOAT_EQ(forecast.shown().z, host.z);
}

}  // namespace
