// The start-up warm-up draws everything once per detail level in each window without showing
// it: the game it leaves behind must be the one it found, down to the random sequences, and the
// next frame must be the frame that would have been drawn without it.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/bomb.h"
#include "game/explosion.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/random.h"
#include "app/windows.h"
#include "app/shell.h"
#include "test_support.h"
#include "draw/view.h"
#include "app/warmup.h"
#include "game/round.h"
#include "game/sight.h"
#include "window_world.h"

namespace {

struct WarmUp : WindowWorld {
    std::vector<unsigned char> frame;

    void SetUp() override
    {
        WindowWorld::SetUp();
        setFrameSink([this] { frame = readPixels(); });
    }
    void TearDown() override
    {
        setFrameSink({});
        WindowWorld::TearDown();
    }
    // The left view's frame from its start point: the camera's step and the views' steps, then
    // the drawing, as a frame of the game has them.
    std::vector<unsigned char> leftFrame()
    {
        world().lCameraReset = 1;
        followBombs();
        stepViews(gameClock());
        leftDraw();
        return frame;
    }
};

// How many pixels of two pictures of the test window are more than `levels` apart in a colour
// (all of them when the sizes differ).
long pixelsApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int levels)
{
    if (a.size() != b.size()) return static_cast<long>(std::max(a.size(), b.size()) / 3);
    long n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        n += std::abs(a[i] - b[i]) > levels || std::abs(a[i + 1] - b[i + 1]) > levels ||
             std::abs(a[i + 2] - b[i + 2]) > levels;
    return n;
}

// Whether two captures hold the same primitives, vertex for vertex, places and colours exact.
bool sameFeedback(const std::vector<FeedbackPrimitive>& a, const std::vector<FeedbackPrimitive>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].token != b[i].token || a[i].vertices.size() != b[i].vertices.size()) return false;
        for (size_t j = 0; j < a[i].vertices.size(); ++j) {
            const auto& u = a[i].vertices[j];
            const auto& v = b[i].vertices[j];
            if (u.x != v.x || u.y != v.y || u.z != v.z || u.color != v.color) return false;
        }
    }
    return true;
}

struct Snapshot {
    long randCalls;
    int nextRand[3];
    long nextFlicker[3];
    int detail;
    std::vector<float> objects;  // kind and place of everything in the maze
    float bombs[8];
};

Snapshot take()
{
    Snapshot s{};
    s.randCalls = gameRandCalls();
    const GameRandomState sequence = saveGameRandom();
    for (int& r : s.nextRand) r = gameRand();
    restoreGameRandom(sequence);
    Rand48 flicker = world().flicker;
    for (long& r : s.nextFlicker) r = flicker.next();
    s.detail = thisGame.detailLevel;
    for (const Object* o = world().maze->head; o; o = o->next) s.objects.insert(s.objects.end(), {float(o->type), o->x, o->z});
    const auto& b = world().bombs;
    for (int i = 0; i < 2; ++i) {
        s.bombs[4 * i] = b[i]->x;
        s.bombs[4 * i + 1] = b[i]->fuse;
        s.bombs[4 * i + 2] = b[i]->burning;
        s.bombs[4 * i + 3] = static_cast<float>(b[i]->leftHand != nullptr) + (b[i]->rightHand != nullptr);
    }
    return s;
}

TEST_F(WarmUp, LeavesTheGameAsItFoundIt)
{
    for (int detail : {0, 1, 2}) {
        thisGame.detailLevel = detail;
        seedFlicker(99);
        const Snapshot before = take();
        warmUp(reshape);
        const Snapshot after = take();
        EXPECT_EQ(after.randCalls, before.randCalls) << "detail " << detail;
        EXPECT_EQ(std::memcmp(after.nextRand, before.nextRand, sizeof before.nextRand), 0);
        EXPECT_EQ(std::memcmp(after.nextFlicker, before.nextFlicker, sizeof before.nextFlicker), 0);
        EXPECT_EQ(after.detail, detail);
        EXPECT_EQ(after.objects, before.objects) << "the maze holds what it held";
        EXPECT_EQ(std::memcmp(after.bombs, before.bombs, sizeof before.bombs), 0);
        EXPECT_EQ(glutGetWindow(), testWindow());
    }
}

// The frames after the warm-up are the frames that would have followed without it: the same
// geometry and lit colours sent (feedback mode: exactly), the same pictures, fuses burnt as far
// and the random sequences as far on. Both runs start from the same game, with both fuses lit
// (their flames flicker and they burn as the clock moves), a grown explosion in view (it draws
// from the shared random sequence and grows with the clock) and the view circle settled by a
// frame before. The pictures are compared within a few levels of colour: this software driver
// itself fills the same frame, sent twice, one or two levels apart now and then (about one
// frame in forty, a wall or the score, with nothing at all in between), which feedback mode,
// taken before filling, does not show.
TEST_F(WarmUp, TheNextFrameIsUnchanged)
{
    TestClock clock;
    CueRecorder cues;
    const GameRandomState sequence = saveGameRandom();
    struct Outcome {
        std::vector<FeedbackPrimitive> sent;
        std::vector<unsigned char> picture;
        float fuses[2];
        long randCalls;
        long nextFlicker;
    };
    Explosion* explosion = nullptr;
    // The same game every time: fuses lit and full, a fresh explosion, the sequences rewound.
    auto startScene = [&] {
        if (explosion) destroyObject(explosion);
        explosion = CreateExplosion(bombOf(LEFT_PLAYER));
        ASSERT_NE(explosion, nullptr);
        explosion->z = bombOf(LEFT_PLAYER)->z - 30.0f;
        explosion->radius = 5.0f;
        explosion->frame = 20.0f;
        linkList(world().maze, explosion);
        for (Bomb* bomb : world().bombs) {
            bomb->fuse = static_cast<float>(bomb->fullFuse);
            bomb->burning = 1;
        }
        restoreGameRandom(sequence);
        seedFlicker(5);
        clock.now = 1000;
    };
    auto play = [&](bool warm) {
        startScene();
        leftFrame();
        if (warm) warmUp(reshape);
        Outcome out;
        clock.now += 40;
        world().lCameraReset = 1;
        followBombs();
        stepViews(gameClock());
        burnFuses(40.0f);
        out.sent = captureFeedback([&] { leftDraw(); });
        clock.now += 40;
        out.picture = leftFrame();
        out.fuses[0] = bombOf(LEFT_PLAYER)->fuse;
        out.fuses[1] = bombOf(RIGHT_PLAYER)->fuse;
        out.randCalls = gameRandCalls();
        out.nextFlicker = world().flicker.next();
        return out;
    };

    for (int detail : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "detail " << detail);
        thisGame.detailLevel = detail;
        play(false);  // every piece of the scene drawn once, its lists made
        const Outcome without = play(false);
        const Outcome with = play(true);
        ASSERT_LT(without.fuses[0], static_cast<float>(bombOf(LEFT_PLAYER)->fullFuse)) << "the fuse burns";
        ASSERT_GT(without.sent.size(), 100u);
        EXPECT_TRUE(sameFeedback(with.sent, without.sent));
        EXPECT_EQ(pixelsApart(with.picture, without.picture, 8), 0);
        EXPECT_EQ(with.fuses[0], without.fuses[0]) << "left fuse";
        EXPECT_EQ(with.fuses[1], without.fuses[1]) << "right fuse";
        EXPECT_EQ(with.randCalls, without.randCalls);
        EXPECT_EQ(with.nextFlicker, without.nextFlicker);
    }
    destroyObject(explosion);
}

}  // namespace
