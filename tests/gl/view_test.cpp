// The player views: the trailing camera, the view circle, the projection of any window size,
// the score panel and the keyboard, driven through the game's real callbacks.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "game/bomb.h"
#include "game/tick.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "game/object.h"
#include "base/options.h"
#include "app/shell.h"
#include "test_support.h"
#include "draw/view.h"
#include "game/round.h"
#include "game/sight.h"

namespace {

TEST(Camera, TrailsTwoUnitsBehindTheBomb)
{
    struct Case { const char* what; float bombX, bombZ, camX, camZ, expectX, expectZ; };
    const Case cases[] = {
        {"walking forward pulls the camera", 6.25f, 9.0f, 6.25f, 4.25f, 6.25f, 7.0f},
        {"walking backward pushes it", 6.25f, 5.0f, 6.25f, 4.25f, 6.25f, 3.0f},
        {"already 2 away: no move", 3.0f, 4.0f, 3.0f, 2.0f, 3.0f, 2.0f},
        {"diagonal", 10.0f, 10.0f, 0.0f, 0.0f, 10.0f - std::sqrt(2.0f), 10.0f - std::sqrt(2.0f)},
        {"on the camera point: the camera stays", 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        float x = c.camX, z = c.camZ;
        positionCamera(c.bombX, c.bombZ, &x, &z);
        EXPECT_NEAR(x, c.expectX, 1e-5) << c.what;
        EXPECT_NEAR(z, c.expectZ, 1e-5) << c.what;
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(z)) << c.what;
    }
}

// The right player's camera, following a bomb of its own.
struct RightView : ::testing::Test {
    Bomb bomb;
    Bomb* const wasRight = bombOf(RIGHT_PLAYER);
    unsigned char& reset = world().rCameraReset;
    Sight view{RIGHT_PLAYER, 6.25f, 15.5f, 4.25f, 50.0f, 15.5f, 50.0f, {}, {}};
    void SetUp() override
    {
        bomb.x = bomb.homeX = 6.25f;
        bomb.z = bomb.homeZ = 6.25f;
        bomb.y = 2.43f;
        world().bombs[RIGHT_PLAYER] = &bomb;
        reset = 1;
    }
    void TearDown() override
    {
        world().bombs[RIGHT_PLAYER] = wasRight;
        reset = 1;
    }
};

TEST_F(RightView, ResetFrameCentresTheCircleFromTheOldCamera)
{
    const ViewCircle f = followBomb(view);
    EXPECT_EQ(reset, 0);
    EXPECT_FLOAT_EQ(view.cameraX, 6.25f);
    EXPECT_FLOAT_EQ(view.cameraZ, 4.25f);
    // The circle starts where the camera stood before the reset and moves half the far plane
    // along the direction of view (+z).
    EXPECT_FLOAT_EQ(f.fcX, 50.0f);
    EXPECT_FLOAT_EQ(f.fcZ, 50.0f + 141.4f);
    EXPECT_FLOAT_EQ(f.radius, 146.4f);
    const ViewCircle next = followBomb(view);
    EXPECT_FLOAT_EQ(next.fcZ, 4.25f + 141.4f);
}

TEST_F(RightView, AResetStandsTheCameraBehindTheHomeOfTheRound)
{
    // The bombs change corners between rounds; the camera starts 2.0 behind either home.
    struct Case { float homeX, homeZ, heading, cameraX, cameraZ; };
    const Case cases[] = {{6.25f, 6.25f, 0.0f, 6.25f, 4.25f}, {193.75f, 193.75f, 180.0f, 193.75f, 195.75f}};
    for (const Case& c : cases) {
        bomb.x = bomb.homeX = c.homeX;
        bomb.z = bomb.homeZ = c.homeZ;
        bomb.heading = bomb.homeHeading = c.heading;
        reset = 1;
        followBomb(view);
        EXPECT_EQ(view.cameraX, c.cameraX) << "home heading " << c.heading;
        EXPECT_EQ(view.cameraZ, c.cameraZ) << "home heading " << c.heading;
        EXPECT_EQ(view.cameraY, 15.5f);
    }
}

TEST_F(RightView, TurningOnTheSpotLeavesTheCamera)
{
    followBomb(view);
    bomb.heading = 137.0f;
    followBomb(view);
    EXPECT_FLOAT_EQ(view.cameraX, 6.25f);
    EXPECT_FLOAT_EQ(view.cameraZ, 4.25f);
}

TEST(Projection, AnyWindowSizeIsSafe)
{
    resetGlState();
    reshape(400, 300);
    GLfloat before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    EXPECT_FLOAT_EQ(before[5], 5.0f / 1.5f) << "a = 2 x height / width = 1.5 for 400 x 300";
    EXPECT_DOUBLE_EQ(frustumHalfHeight(400, 300), 1.5);
    for (auto size : {std::pair{0, 0}, std::pair{0, 300}, std::pair{400, 0}, std::pair{-3, -3}}) {
        reshape(size.first, size.second);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLfloat after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(after[i]));
    }
    resetGlState();
}

TEST(ScorePanel, ThreeDigitsAndMoreWhenNeeded)
{
    struct Case { int score; const char* text; };
    for (const Case c : {Case{0, "000"}, Case{7, "007"}, Case{42, "042"}, Case{999, "999"},
                         Case{1000, "1000"}, Case{123456, "123456"}}) {
        char text[12];
        scoreText(c.score, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(ScorePanel, DrawnTopLeftInThePlayersColourWithLightingBackOn)
{
    resetGlState();
    glLoadIdentity();
    glTranslatef(0, 0, -40);
    controlPanel(LIME.data(), 42);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const auto rgb = readPixels();
    int lime = 0, elsewhere = 0;
    for (int y = 0; y < TEST_HEIGHT; ++y) {
        for (int x = 0; x < TEST_WIDTH; ++x) {
            const unsigned char* p = &rgb[3 * (y * TEST_WIDTH + x)];
            const bool isLime = std::abs(p[0] - 51) < 8 && p[1] > 240 && std::abs(p[2] - 51) < 8;
            if (!isLime) continue;
            // text starts 12.5 px from the left, baseline 25 px below the top (rows count up)
            if (x >= 12 && x < 80 && y > TEST_HEIGHT - 32 && y < TEST_HEIGHT - 2) ++lime;
            else ++elsewhere;
        }
    }
    EXPECT_GT(lime, 50);
    EXPECT_EQ(elsewhere, 0);
}

// The score stays in its corner whatever the window's shape: in the 400 x 300 window exactly
// where the game's projection has always put it, and in any other window up to 360 pixels high
// at the same distance from the left edge and the top, at the same size. (Before, it went off
// the edge of a wide window and floated down the side of a tall one.) Taller views enlarge it
// (screen_test.cpp). The lime digits' outline is black: on black it does not show.
TEST(ScorePanel, KeepsItsCornerInWindowsOfAnyShape)
{
    // A window-sized picture of the panel alone, in a fresh hidden window of the given size.
    auto panelIn = [](int width, int height, const std::function<void()>& draw) {
        glutInitWindowSize(width, height);
        const int window = glutCreateWindow("Kablor panel");
        glutDisplayFunc([] {});
        glutHideWindow();
        reshape(width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glutDestroyWindow(window);
        glutSetWindow(testWindow());
        glutInitWindowSize(TEST_WIDTH, TEST_HEIGHT);
        return rgb;
    };
    // The pixels of the top-left corner, rows counted from the top.
    auto corner = [](const std::vector<unsigned char>& rgb, int width, int height) {
        std::vector<unsigned char> out;
        for (int row = 0; row < 40; ++row)
            for (int x = 0; x < 100; ++x)
                for (int c = 0; c < 3; ++c)
                    out.push_back(rgb[3 * (static_cast<size_t>(height - 1 - row) * width + x) + c]);
        return out;
    };
    auto litPixels = [](const std::vector<unsigned char>& rgb) {
        long n = 0;
        for (unsigned char v : rgb) n += v != 0;
        return n;
    };

    // The panel placed as the game always placed it in its 400 x 300 window: through the
    // projection, at (-15, 10) in front of the camera.
    const auto before = panelIn(400, 300, [] {
        glDisable(GL_LIGHTING);
        glColor4fv(LIME.data());
        glRasterPos2f(-15.0f, 10.0f);
        bitmapText(GLUT_BITMAP_TIMES_ROMAN_24, "042");
        glEnable(GL_LIGHTING);
    });
    const auto now = panelIn(400, 300, [] { controlPanel(LIME.data(), 42); });
    EXPECT_EQ(now, before);
    const auto expected = corner(now, 400, 300);
    ASSERT_GT(litPixels(expected), 50);
    EXPECT_EQ(litPixels(expected), litPixels(now)) << "nothing outside the corner";

    for (const auto& size : {std::pair{800, 300}, std::pair{300, 360}, std::pair{640, 360}}) {
        SCOPED_TRACE(::testing::Message() << size.first << " x " << size.second);
        const auto rgb = panelIn(size.first, size.second, [] { controlPanel(LIME.data(), 42); });
        EXPECT_EQ(corner(rgb, size.first, size.second), expected);
        EXPECT_EQ(litPixels(rgb), litPixels(expected));
    }
}

// The keyboard drives the world's bombs through the real callbacks.
struct Keyboard : ::testing::Test {
    Game saved = thisGame;
    void SetUp() override
    {
        resetGlState();
        forgetHeldInputs();
        ASSERT_NE(bombOf(LEFT_PLAYER), nullptr);
    }
    void TearDown() override
    {
        forgetHeldInputs();
        thisGame = saved;
    }
};

TEST_F(Keyboard, HeldKeySteering)
{
    key('w', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD);
    key('S', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_BACKWARD) << "a new walk key replaces the old one";
    key('a', 0, 0);
    key('d', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_BACKWARD | MOTION_RIGHT);
    upKey('a', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_BACKWARD | MOTION_RIGHT) << "D is still held";
    upKey('d', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_BACKWARD);
    upKey('s', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD) << "W is still held";
    upKey('w', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, 0);

    special(GLUT_KEY_UP, 0, 0);
    special(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(heldCommand(RIGHT_PLAYER).motion, MOTION_FORWARD | MOTION_LEFT);
    specialUp(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(heldCommand(RIGHT_PLAYER).motion, MOTION_FORWARD);
    special(GLUT_KEY_F1, 0, 0);
    specialUp(GLUT_KEY_UP, 0, 0);
    EXPECT_EQ(heldCommand(RIGHT_PLAYER).motion, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, 0) << "the arrows never steer the left player";
}

TEST_F(Keyboard, DetailLevelStaysWithinItsRange)
{
    thisGame.detailLevel = 1;
    for (unsigned char c : {'+', '=', '+'}) key(c, 0, 0);
    EXPECT_EQ(thisGame.detailLevel, 2);
    for (unsigned char c : {'-', '_', '-', '-'}) key(c, 0, 0);
    EXPECT_EQ(thisGame.detailLevel, 0);
}

TEST_F(Keyboard, UseKeysUseTheDetonatorHand)
{
    struct Used : Object {
        int uses = 0;
        Used() { use = [](Object* o) { static_cast<Used*>(o)->uses++; }; }
    };
    Used left, right;
    bombOf(LEFT_PLAYER)->leftHand = &left;
    bombOf(RIGHT_PLAYER)->leftHand = &right;
    key('q', 0, 0);
    key('Q', 0, 0);
    key('\\', 0, 0);
    // The next tick sets off what each bomb carries, once a press.
    gameTick(0.0f, {takeCommand(LEFT_PLAYER), takeCommand(RIGHT_PLAYER)});
    bombOf(LEFT_PLAYER)->leftHand = nullptr;
    bombOf(RIGHT_PLAYER)->leftHand = nullptr;
    EXPECT_EQ(left.uses, 2);
    EXPECT_EQ(right.uses, 1);
    key('q', 0, 0);  // an empty hand does nothing
    gameTick(0.0f, {takeCommand(LEFT_PLAYER), takeCommand(RIGHT_PLAYER)});
}

TEST(KeyboardDeathTest, EscapePlaysTheJingleAndEndsWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setCueSink([](const char* name) { std::fprintf(stderr, "cue %s\n", name); });
            key(27, 0, 0);
        },
        ::testing::ExitedWithCode(0), "cue ltt.aiff");
}

}  // namespace
