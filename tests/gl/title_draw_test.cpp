// The screens drawn through the view routine: the title screen in place of the game's picture,
// the pause's words over it, and the game's own frame exactly as before once they are gone (no
// drawing state left behind).
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/bomb.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "game/maze.h"
#include "app/windows.h"
#include "ui/screens.h"
#include "draw/view.h"
#include "game/round.h"
#include "window_world.h"
#include "app/shell.h"

namespace {

struct ScreenDrawing : WindowWorld {
    std::vector<unsigned char> frame;

    void SetUp() override
    {
        WindowWorld::SetUp();
        setFrameSink([this] { frame = readPixels(); });
    }
    void TearDown() override
    {
        setScreenDrawing(nullptr, nullptr);
        startScreens(false);
        wireGame();  // the game's own press takers again
        setFrameSink({});
        WindowWorld::TearDown();
    }
    // The left view's frame from its start point; the first frame after a camera reset takes its
    // view circle from where the camera stood before, so the second is the one compared.
    std::vector<unsigned char> leftFrame()
    {
        world().lCameraReset = 1;
        leftDraw();
        leftDraw();
        return frame;
    }
    // Seeds the coin toss of the next match so that it leaves the bombs in the corners they have
    // (the left one in the far corner), so that the game's frame can be compared across it.
    static void tossKeepsCorners()
    {
        for (std::uint64_t seed = 1;; ++seed) {
            seedCornerToss(seed);
            if (!tossCorners()) {
                seedCornerToss(seed);
                return;
            }
        }
    }
    // Pixels of the screens' warm yellow words.
    static int wordPixels(const std::vector<unsigned char>& rgb) { return countPixels(rgb, 255, 230, 77, 12); }
};

TEST_F(ScreenDrawing, TitleAndPauseLeaveTheGamesFrameAsItWas)
{
    const std::vector<unsigned char> game = leftFrame();
    installScreenDrawing();
    startScreens(false);
    EXPECT_EQ(leftFrame(), game) << "in play the screens add nothing";

    startScreens(true);
    tossKeepsCorners();
    const std::vector<unsigned char> title = leftFrame();
    EXPECT_GT(wordPixels(title), 200) << "the title's words";
    int differing = 0;
    for (size_t i = 0; i < title.size(); ++i) differing += title[i] != game[i];
    EXPECT_GT(differing, static_cast<int>(title.size() / 4)) << "the title replaces the game's picture";

    pressInput(Device::Key, 'q');  // the game starts
    ASSERT_EQ(screen(), Screen::Play);
    EXPECT_EQ(leftFrame(), game) << "the title left drawing state behind";

    pressInput(Device::Key, 'p');
    ASSERT_EQ(screen(), Screen::Paused);
    const std::vector<unsigned char> paused = leftFrame();
    EXPECT_GT(wordPixels(paused), 40) << "\"Paused\"";
    EXPECT_EQ(wordPixels(game), 0);
    pressInput(Device::Key, 'p');
    EXPECT_EQ(leftFrame(), game) << "the pause's words left drawing state behind";
}

// A round nobody can win any more: its notice over the game in both views while the flag is set,
// and the game's frame exactly as before once it is cleared.
TEST_F(ScreenDrawing, ADrawnRoundsNoticeShowsInBothViews)
{
    const std::vector<unsigned char> game = leftFrame();
    installScreenDrawing();
    startScreens(false);
    world().roundDrawn = 1;
    EXPECT_GT(wordPixels(leftFrame()), 40) << "the notice in the left view";
    world().rCameraReset = 1;
    rightDraw();
    rightDraw();
    EXPECT_GT(wordPixels(frame), 40) << "the notice in the right view";
    world().roundDrawn = 0;
    EXPECT_EQ(leftFrame(), game) << "the notice left drawing state behind";
}

}  // namespace
