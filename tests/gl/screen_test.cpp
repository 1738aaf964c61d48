// The views at any size and in any layout: the own bomb in view at every shape, the score's size,
// corner and outline, the split window's panes and single swap, F11, and the swap intervals.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "draw/bomb_draw.h"
#include "game/bomb.h"
#include "game/sight.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "base/options.h"
#include "draw/outlinetext.h"
#include "app/windows.h"
#include "app/shell.h"
#include "draw/view.h"
#include "game/round.h"

namespace {

// Both bombs at home, visible, their hands empty, and both cameras to be put back at their start
// points: copies of the world's bombs stand in for them during a test.
struct HomeWorld : ::testing::Test {
    Bomb* savedLeft = bombOf(LEFT_PLAYER);
    Bomb* savedRight = bombOf(RIGHT_PLAYER);
    Bomb left = *bombOf(LEFT_PLAYER), right = *bombOf(RIGHT_PLAYER);
    void SetUp() override
    {
        resetGlState();
        for (Bomb* b : {&left, &right}) {
            b->leftHand = b->rightHand = nullptr;
            b->x = b->homeX;
            b->z = b->homeZ;
            b->heading = b->homeHeading;
            b->visible = b->enabled = 1;
            b->burning = 0;
        }
        world().bombs[LEFT_PLAYER] = &left;
        world().bombs[RIGHT_PLAYER] = &right;
        // The view circle of a reset frame starts from the camera of the frame before: a first
        // reset takes the start points from this round's homes (the corners are tossed), and the
        // cameras stand there when the test's own reset comes.
        world().lCameraReset = world().rCameraReset = 1;
        for (Player player : {LEFT_PLAYER, RIGHT_PLAYER}) {
            Sight& sight = sightOf(player);
            followBomb(sight);
            sight.cameraX = sight.startX;
            sight.cameraZ = sight.startZ;
        }
        world().lCameraReset = world().rCameraReset = 1;
    }
    void TearDown() override
    {
        world().bombs[LEFT_PLAYER] = savedLeft;
        world().bombs[RIGHT_PLAYER] = savedRight;
        world().lCameraReset = world().rCameraReset = 1;
        resetGlState();
    }
};

using ViewShape = HomeWorld;

// The projection of the 400 x 300 window is the game's of old: 2 to each side, 1.5 up and down.
TEST_F(ViewShape, The400By300ProjectionIsUnchanged)
{
    resetGlState();
    setViewport({0, 0, 400, 300});
    GLfloat now[16], before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, now);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-2.0, 2.0, -1.5, 1.5, 5.0, 282.8);
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(now[i], before[i]) << i;
    resetGlState();
}

// Each player's own bomb, at home, seen from its camera's start point, stands wholly inside views
// of every shape from 1:2 to 4:1: no vertex of it is cut by an edge. (With the field of old, a
// wide view cut it in half and a 4:1 view lost it.)
TEST_F(ViewShape, TheOwnBombStandsWhollyInViewAtAnyShape)
{
    const std::pair<int, int> sizes[] = {{400, 300}, {960, 540}, {1000, 250}, {300, 500},
                                         {960, 1080}, {200, 400}, {1200, 300}};
    for (const auto& [width, height] : sizes) {
        for (View* own : {&leftView, &rightView}) {
            SCOPED_TRACE(::testing::Message() << width << " x " << height
                                              << (own == &leftView ? ", left" : ", right"));
            Sight sight = sightOf(own->player);
            (own->player == LEFT_PLAYER ? world().lCameraReset : world().rCameraReset) = 1;
            const ViewCircle f = followBomb(sight);
            setViewport({0, 0, width, height});
            const auto prims = captureFeedback([&] {
                MatrixGuard camera;
                gluLookAt(sight.cameraX, sight.cameraY, sight.cameraZ, f.x, f.y + 12.0, f.z, 0, 1, 0);
                const Bomb& bomb = *bombOf(own->player);
                if (inCircle(bomb, f)) drawBomb(bomb, 0);
            });
            size_t vertices = 0;
            float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
            for (const FeedbackPrimitive& p : prims) {
                for (const auto& v : p.vertices) {
                    ++vertices;
                    low = std::min(low, v.y);
                    high = std::max(high, v.y);
                    left = std::min(left, v.x);
                    right = std::max(right, v.x);
                }
            }
            ASSERT_GT(vertices, 100u) << "the bomb is drawn";
            EXPECT_GT(low, 0.5f) << "cut by the bottom edge";
            EXPECT_LT(high, height - 0.5f) << "cut by the top edge";
            EXPECT_GT(left, 0.5f) << "cut by the left edge";
            EXPECT_LT(right, width - 0.5f) << "cut by the right edge";
        }
    }
}

// The score panel drawn in views of the test window's width and of the two halves of a
// 1920 x 1080 and a 3840 x 2160 screen: the view is placed so that its top-left corner is the
// window's, where the panel lies.
struct PanelPicture {
    std::vector<unsigned char> rgb;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;  // digits' box, rows from the top
    int pixels = 0;
    int poorNeighbours = 0;  // pixels next to the digits that hardly stand out from them
};

PanelPicture panelOver(int viewWidth, int viewHeight, const Color& color, const Color& background)
{
    resetGlState();
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glViewport(0, TEST_HEIGHT - viewHeight, viewWidth, viewHeight);
    controlPanel(color.data(), 42);
    PanelPicture p;
    p.rgb = readPixels();
    auto at = [&](int x, int row) { return &p.rgb[3 * ((TEST_HEIGHT - 1 - row) * TEST_WIDTH + x)]; };
    const int want[3] = {int(std::lround(color[0] * 255)), int(std::lround(color[1] * 255)),
                         int(std::lround(color[2] * 255))};
    auto isDigit = [&](int x, int row) {
        const unsigned char* c = at(x, row);
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i] - want[i]) > 2) return false;
        return true;
    };
    for (int row = 1; row < TEST_HEIGHT - 1; ++row) {
        for (int x = 1; x < TEST_WIDTH - 1; ++x) {
            if (!isDigit(x, row)) continue;
            ++p.pixels;
            p.left = std::min(p.left, x);
            p.right = std::max(p.right, x);
            p.top = std::min(p.top, row);
            p.bottom = std::max(p.bottom, row);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (isDigit(x + dx, row + dy)) continue;
                    const unsigned char* n = at(x + dx, row + dy);
                    const Color seen{n[0] / 255.0f, n[1] / 255.0f, n[2] / 255.0f, 1.0f};
                    if (contrast(seen, color) < 3.0) ++p.poorNeighbours;
                }
            }
        }
    }
    resetGlState();
    return p;
}

TEST(ScorePanel, GrowsWithTheViewInItsCornerAndReadsInEveryColourOnEveryBackground)
{
    const Color colours[] = {GRAPE, LEMON, AZURE, CARDINAL, LIME, BRASS,
                             COPPER, CHARCOAL, CHOCOLATE, ICE, GUNMETAL};
    // The sky, the walls in shadow and in light, the plain floor and the sandy flagstones.
    const Color backgrounds[] = {{0, 0, 0, 1}, {0.35f, 0.35f, 0.35f, 1}, {0.5f, 0.5f, 0.5f, 1},
                                 {0.7f, 0.7f, 1.0f, 1}, {0.75f, 0.6f, 0.4f, 1}};
    struct Size { int width, height; const char* what; };
    const Size sizes[] = {{400, 300, "the 400 x 300 window"},
                          {960, 1080, "half of 1920 x 1080"},
                          {1920, 2160, "half of 3840 x 2160"}};
    int lastHeight = 0;
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        const float s = size.height > 360 ? size.height / 360.0f : 1.0f;
        int digitHeight = 0;
        for (const Color& colour : colours) {
            for (const Color& background : backgrounds) {
                const PanelPicture p = panelOver(size.width, size.height, colour, background);
                ASSERT_GT(p.pixels, 40) << "colour " << colour[0] << " " << colour[1] << " " << colour[2];
                EXPECT_EQ(p.poorNeighbours, 0)
                    << "digits of " << colour[0] << " " << colour[1] << " " << colour[2]
                    << " touch pixels that hardly stand out from them, on a background of "
                    << background[0] << " " << background[1] << " " << background[2];
                // In the corner: 12.5 font pixels in from the left, the digits' tops some 8 font
                // pixels below the top.
                EXPECT_GE(p.left, 10 * s);
                EXPECT_LE(p.left, 16 * s);
                EXPECT_GE(p.top, 4 * s);
                EXPECT_LE(p.top, 12 * s);
                EXPECT_LE(p.right, 12.5f * s + 3 * 14 * s);
                digitHeight = std::max(digitHeight, p.bottom - p.top + 1);
            }
        }
        EXPECT_GE(digitHeight, 16) << "never smaller than the font's own digits";
        if (size.height > 360) {
            EXPECT_GE(digitHeight, size.height / 25) << "about a fifteenth of the view's height";
            EXPECT_LE(digitHeight, size.height / 12);
        }
        EXPECT_GT(digitHeight, lastHeight) << "taller as the view grows";
        lastHeight = digitHeight;
    }
}

// The outline sets every colour off: against black where the colour is light enough, else
// against a light grey.
TEST(ScorePanel, TheOutlineStandsOutFromEveryColour)
{
    for (const Color& c : {GRAPE, LEMON, AZURE, CARDINAL, LIME, BRASS, COPPER, CHARCOAL, CHOCOLATE,
                           ICE, GUNMETAL})
        EXPECT_GE(contrast(c, outlineFor(c)), 3.0) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_EQ(outlineFor(LEMON), (Color{0, 0, 0, 1}));
    EXPECT_NE(outlineFor(GUNMETAL), (Color{0, 0, 0, 1}));
}

// The split window: the left window holds both views side by side, each in its half, and shows
// them with one swap; the right window draws nothing. F11 switches (without windows it only
// records the layout).
struct Split : HomeWorld {
    int savedLeftWindow = leftWindow, savedRightWindow = rightWindow;
    int swaps = 0;
    std::vector<unsigned char> frame;
    void SetUp() override
    {
        HomeWorld::SetUp();
        leftWindow = rightWindow = 0;
        setFullScreenSwitch(toggleSplitScreen);  // as the shell does
        setFrameSink([this] {
            ++swaps;
            frame = readPixels();
        });
    }
    void TearDown() override
    {
        leftWindow = rightWindow = 0;
        setSplitScreen(false);
        setFullScreenSwitch(nullptr);
        setFrameSink({});
        leftWindow = savedLeftWindow;
        rightWindow = savedRightWindow;
        HomeWorld::TearDown();
    }
};

TEST_F(Split, PanesOfEachLayout)
{
    auto rects = [](Player window, int width, int height) {
        std::vector<std::array<int, 4>> out;
        for (const Pane& p : panesOf(window, width, height))
            out.push_back({p.rect.x, p.rect.y, p.rect.width, p.rect.height});
        return out;
    };
    using R = std::vector<std::array<int, 4>>;
    EXPECT_EQ(rects(LEFT_PLAYER, 400, 300), (R{{0, 0, 400, 300}}));
    EXPECT_EQ(panesOf(LEFT_PLAYER, 400, 300)[0].view, &leftView);
    EXPECT_EQ(panesOf(RIGHT_PLAYER, 400, 300)[0].view, &rightView);
    special(GLUT_KEY_F11, 0, 0);
    EXPECT_TRUE(splitScreen());
    EXPECT_EQ(rects(LEFT_PLAYER, 1920, 1080), (R{{0, 0, 960, 1080}, {960, 0, 960, 1080}}));
    EXPECT_EQ(rects(LEFT_PLAYER, 1921, 1080), (R{{0, 0, 960, 1080}, {960, 0, 961, 1080}}));
    EXPECT_EQ(panesOf(LEFT_PLAYER, 1920, 1080)[0].view, &leftView);
    EXPECT_EQ(panesOf(LEFT_PLAYER, 1920, 1080)[1].view, &rightView);
    EXPECT_TRUE(panesOf(RIGHT_PLAYER, 400, 300).empty()) << "the hidden right window shows nothing";
    special(GLUT_KEY_F11, 0, 0);
    EXPECT_FALSE(splitScreen());
}

TEST_F(Split, BothViewsInOneFrameAndOneSwap)
{
    const Game saved = thisGame;
    thisGame.leftColor = LEMON;
    thisGame.rightColor = GRAPE;
    setSplitScreen(true);
    leftWindow = rightWindow = testWindow();
    leftDraw();
    EXPECT_EQ(swaps, 1);
    rightDraw();
    EXPECT_EQ(swaps, 1) << "the hidden right window is not drawn";
    // Each half shows its own view, with its own player's score in its top-left corner, and
    // neither is left black.
    const int half = TEST_WIDTH / 2;
    auto count = [&](int from, const Color& c) {
        long n = 0;
        for (int y = 0; y < TEST_HEIGHT; ++y) {
            for (int x = from; x < from + half; ++x) {
                const unsigned char* p = &frame[3 * (y * TEST_WIDTH + x)];
                n += std::abs(p[0] - c[0] * 255) < 3 && std::abs(p[1] - c[1] * 255) < 3 &&
                     std::abs(p[2] - c[2] * 255) < 3;
            }
        }
        return n;
    };
    const Color black{0, 0, 0, 1};
    EXPECT_GT(count(0, LEMON), 50);
    EXPECT_EQ(count(0, GRAPE), 0);
    EXPECT_GT(count(half, GRAPE), 50);
    EXPECT_EQ(count(half, LEMON), 0);
    EXPECT_LT(count(0, black), half * TEST_HEIGHT * 9 / 10);
    EXPECT_LT(count(half, black), half * TEST_HEIGHT * 9 / 10);
    thisGame = saved;
}

// The swap interval goes through the first of the two GLX extensions that the window's screen
// offers, and through none where it offers neither (Mesa under Xvfb lists them on the client side
// only: the screen has none). Given two windows, only the right one is told not to wait.
struct SwapCallsMade : ::testing::Test {
    static inline const char* offered = "";
    static inline std::vector<std::pair<char, int>> calls;  // 'E' or 'M', interval
    void SetUp() override
    {
        calls.clear();
        setSwapCalls({[] { return offered; },
                      [](int interval) { calls.push_back({'E', interval}); },
                      [](int interval) { calls.push_back({'M', interval}); }});
    }
    void TearDown() override { setSwapCalls({}); }
};

TEST_F(SwapCallsMade, TheFirstExtensionOfferedSetsTheInterval)
{
    using Calls = std::vector<std::pair<char, int>>;
    struct Case { const char* offered; SwapControl control; Calls calls; };
    const Case cases[] = {
        {"GLX_ARB_create_context GLX_EXT_swap_control GLX_MESA_swap_control", SwapControl::Ext, {{'E', 0}}},
        {"GLX_MESA_swap_control GLX_EXT_swap_control", SwapControl::Ext, {{'E', 0}}},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", SwapControl::Mesa, {{'M', 0}}},
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control", SwapControl::Absent, {}},
        {"", SwapControl::Absent, {}},
        {nullptr, SwapControl::Absent, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered ? c.offered : "(no display)");
        offered = c.offered;
        calls.clear();
        EXPECT_EQ(setSwapInterval(0), c.control);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SwapCallsMade, OnlyTheRightWindowIsToldNotToWait)
{
    const int savedLeft = leftWindow, savedRight = rightWindow;
    offered = "GLX_EXT_swap_control";
    EXPECT_EQ(swapIntervalOf(RIGHT_PLAYER), 0);
    EXPECT_EQ(swapIntervalOf(LEFT_PLAYER), -1) << "the left window keeps the driver's interval";
    leftWindow = rightWindow = testWindow();
    applySwapIntervals();
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'E', 0}})) << "one call, the right window's";
    leftWindow = savedLeft;
    rightWindow = savedRight;
    offered = "";
}

// The real GLX of this machine: the call, if any, goes through without harm.
TEST(SwapInterval, TheRealGlxTakesTheCall)
{
    resetGlState();
    EXPECT_EQ(setSwapInterval(0), swapControl());
}

}  // namespace
