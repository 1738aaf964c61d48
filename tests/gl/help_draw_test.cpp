// The help on screen: while F1 is held, each view shows its own player's keys over the game;
// let go, it is gone.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gl_support.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "app/windows.h"
#include "app/shell.h"
#include "draw/view.h"
#include "ui/screens.h"

namespace {

struct HelpOnScreen : ::testing::Test {
    int savedLeft = leftWindow;
    int savedRight = rightWindow;
    std::vector<unsigned char> frame;

    void SetUp() override
    {
        resetGlState();
        forgetHeldInputs();
        leftWindow = rightWindow = testWindow();
        setFrameSink([this] { frame = readPixels(); });
        installScreenDrawing();  // the screens draw the help over the game
    }
    void TearDown() override
    {
        setFrameSink({});
        setScreenDrawing(nullptr, nullptr);
        forgetHeldInputs();
        leftWindow = savedLeft;
        rightWindow = savedRight;
        glutSetWindow(testWindow());
        resetGlState();
    }
    // Where a frame has the help's text colour.
    std::vector<bool> helpText(void (*draw)())
    {
        draw();
        std::vector<bool> text(frame.size() / 3);
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = frame[3 * i] == 255 && std::abs(frame[3 * i + 1] - 230) <= 1 &&
                      frame[3 * i + 2] == 102;
        return text;
    }
    static long count(const std::vector<bool>& v)
    {
        long n = 0;
        for (bool b : v) n += b;
        return n;
    }
};

TEST_F(HelpOnScreen, ShownInBothViewsWhileF1IsHeld)
{
    EXPECT_EQ(count(helpText(leftDraw)), 0);
    EXPECT_EQ(count(helpText(rightDraw)), 0);

    special(GLUT_KEY_F1, 0, 0);
    const std::vector<bool> left = helpText(leftDraw);
    const std::vector<bool> right = helpText(rightDraw);
    EXPECT_GT(count(left), 500);
    EXPECT_GT(count(right), 500);
    EXPECT_NE(left, right) << "each view shows its own player's keys";
    // Auto-repeat of the held key changes nothing.
    specialUp(GLUT_KEY_F1, 0, 0);
    special(GLUT_KEY_F1, 0, 0);
    EXPECT_EQ(helpText(leftDraw), left);

    specialUp(GLUT_KEY_F1, 0, 0);
    EXPECT_EQ(count(helpText(leftDraw)), 0);
    EXPECT_EQ(count(helpText(rightDraw)), 0);
}

}  // namespace
