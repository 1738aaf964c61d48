// The start-up warm-up draws everything once per detail level in each window without showing
// it: the game it leaves behind must be the one it found, down to the random sequences, and the
// next frame must be the frame that would have been drawn without it.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bomb.h"
#include "gl_support.h"
#include "glutil.h"
#include "maze.h"
#include "random.h"
#include "shell.h"
#include "view.h"
#include "warmup.h"
#include "world.h"
#include "world_fixture.h"

namespace {

struct WarmUp : KeyboardWorld {
    int savedLeft = leftWindow;
    int savedRight = rightWindow;
    // The world that the test window's init() made, put back after the test's own.
    Maze* savedMaze = maze;
    Bomb* savedLeftBomb = leftBomb;
    Bomb* savedRightBomb = rightBomb;
    std::vector<unsigned char> frame;

    void SetUp() override
    {
        KeyboardWorld::SetUp();
        resetGlState();
        leftWindow = rightWindow = testWindow();
        setFrameSink([this] { frame = readPixels(); });
    }
    void TearDown() override
    {
        setFrameSink({});
        leftWindow = savedLeft;
        rightWindow = savedRight;
        glutSetWindow(testWindow());
        resetGlState();
        KeyboardWorld::TearDown();
        maze = savedMaze;
        leftBomb = savedLeftBomb;
        rightBomb = savedRightBomb;
    }
    // The left view's frame from its start point, as the display callback draws it.
    std::vector<unsigned char> leftFrame()
    {
        lCameraReset = 1;
        leftDraw();
        return frame;
    }
};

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
    unsigned short any[3] = {7, 7, 7};
    unsigned short flicker[3];
    std::memcpy(flicker, seed48(any), sizeof flicker);
    seed48(flicker);
    for (long& r : s.nextFlicker) r = lrand48();
    seed48(flicker);
    s.detail = thisGame.detailLevel;
    for (const Object* o = maze->head; o; o = o->next) s.objects.insert(s.objects.end(), {float(o->type), o->x, o->z});
    const Bomb* b[2] = {leftBomb, rightBomb};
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
        srand48(99);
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

TEST_F(WarmUp, TheNextFrameIsUnchanged)
{
    for (int detail : {0, 1, 2}) {
        thisGame.detailLevel = detail;
        // The view circle starts from the camera of the frame before: the first frame settles it.
        leftFrame();
        const std::vector<unsigned char> without = leftFrame();
        warmUp(reshape);
        EXPECT_EQ(leftFrame(), without) << "detail " << detail;
    }
}

}  // namespace
