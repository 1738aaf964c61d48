// Every word the game draws grows with the view through the one text routine: at the 400 x 300
// window exactly the fonts' bitmaps, in half of a 1920 x 1080 and of a 3840 x 2160 screen
// larger (small print at least a 45th of the view's height, headings larger still); the help
// never covers the score and stays inside the view; the title's hints follow the layout.
// A view larger than the test window is drawn in tiles: its rectangle is placed so that each
// part of it in turn falls on the window, and the parts are put together.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/windows.h"
#include "draw/glutil.h"
#include "draw/outlinetext.h"
#include "draw/view.h"
#include "game/maze.h"
#include "game/round.h"
#include "gl_support.h"
#include "input/input.h"
#include "ui/help.h"
#include "ui/screens.h"
#include "window_world.h"

namespace {

// A picture of a view of any size, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int row) const
    {
        return &rgb[3 * (static_cast<size_t>(row) * width + x)];
    }
    bool is(int x, int row, int r, int g, int b, int tolerance = 3) const
    {
        const unsigned char* p = at(x, row);
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
               std::abs(p[2] - b) <= tolerance;
    }
};

Picture viewPicture(View& view, int width, int height)
{
    Picture picture{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
    for (int ty = 0; ty < height; ty += TEST_HEIGHT) {
        for (int tx = 0; tx < width; tx += TEST_WIDTH) {
            resetGlState();
            // The view's top-left corner at the window's, moved by the tile's place.
            drawView(view, {-tx, TEST_HEIGHT - height + ty, width, height});
            const std::vector<unsigned char> tile = readPixels();
            for (int row = 0; row < TEST_HEIGHT && ty + row < height; ++row)
                for (int x = 0; x < TEST_WIDTH && tx + x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        picture.rgb[3 * (static_cast<size_t>(ty + row) * width + tx + x) + c] =
                            tile[3 * ((TEST_HEIGHT - 1 - row) * TEST_WIDTH + x) + c];
        }
    }
    resetGlState();
    return picture;
}

// The bands of rows, top to bottom, where a picture has pixels of a colour, within rows
// [from, to): each band is a line of words; its height is the line's ink from its capitals'
// tops to its descenders' ends.
struct Band {
    int top, bottom;
    int height() const { return bottom - top + 1; }
};
std::vector<Band> bands(const Picture& p, int r, int g, int b, int from, int to)
{
    std::vector<Band> out;
    bool inBand = false;
    for (int row = std::max(from, 0); row < std::min(to, p.height); ++row) {
        bool any = false;
        for (int x = 0; x < p.width && !any; ++x) any = p.is(x, row, r, g, b);
        if (any && !inBand) out.push_back({row, row});
        if (any) out.back().bottom = row;
        inBand = any;
    }
    return out;
}

struct Size {
    int width, height;
    const char* what;
};
const Size SIZES[] = {{400, 300, "the 400 x 300 window"},
                      {960, 1080, "half of the 1920 x 1080 split window"},
                      {1920, 2160, "half of the 3840 x 2160 split window"}};

struct Words : WindowWorld {
    void SetUp() override
    {
        WindowWorld::SetUp();
        forgetHeldInputs();
        installScreenDrawing();
    }
    void TearDown() override
    {
        setScreenDrawing(nullptr, nullptr);
        startScreens(false);
        setPressTaker(nullptr);
        forgetHeldInputs();
        bindPlaces({});
        WindowWorld::TearDown();
    }
};

// The title's plain words (the hints, the rows not chosen) and its warm yellow ones.
constexpr int PLAIN[3] = {217, 217, 217};
constexpr int YELLOW[3] = {255, 230, 77};

TEST(TextRoutine, AtTheFontsOwnSizeItDrawsTheirBitmapsAsBefore)
{
    struct Case {
        TextStyle style;
        void* font;
    };
    for (const Case& c : {Case{TextStyle::Heading, GLUT_BITMAP_TIMES_ROMAN_24},
                          Case{TextStyle::Line, GLUT_BITMAP_HELVETICA_18},
                          Case{TextStyle::Small, GLUT_BITMAP_HELVETICA_12}}) {
        auto picture = [](const std::function<void()>& draw) {
            resetGlState();
            ModeMatrixGuard projection(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, TEST_WIDTH, 0, TEST_HEIGHT, -1, 1);
            ModeMatrixGuard modelview(GL_MODELVIEW);
            glLoadIdentity();
            glDisable(GL_LIGHTING);
            draw();
            return readPixels();
        };
        const std::string words = "Up Down choose   \\ starts: 042, Azure's fuse";
        const Color color{1.0f, 0.9f, 0.3f, 1.0f};
        const auto before = picture([&] {
            glColor4fv(color.data());
            glRasterPos2f(20.5f, 100.0f);
            bitmapText(c.font, words.c_str());
        });
        const auto now = picture([&] { drawText(c.style, words, 20.5f, 100.0f, 1.0f, color); });
        EXPECT_GT(countPixels(now, 255, 230, 77, 2), 50);
        EXPECT_EQ(now, before);
        EXPECT_EQ(textWidth(c.style, words, 1.0f),
                  glutBitmapLength(c.font, reinterpret_cast<const unsigned char*>(words.c_str())));
    }
}

TEST_F(Words, TheTitleAndThePauseGrowWithTheView)
{
    int lastSmall = 0;
    for (const Size& size : SIZES) {
        SCOPED_TRACE(size.what);
        startScreens(true);
        const Picture title = viewPicture(leftView, size.width, size.height);
        const float s = textScale(size.height);
        // The two lines of hints in the bottom panel, and "KABLOR" at the top.
        const auto hints = bands(title, PLAIN[0], PLAIN[1], PLAIN[2],
                                 size.height - static_cast<int>(60 * s), size.height);
        ASSERT_EQ(hints.size(), 2u);
        const auto heading = bands(title, YELLOW[0], YELLOW[1], YELLOW[2], 0, static_cast<int>(60 * s));
        ASSERT_EQ(heading.size(), 1u);
        const int small = std::max(hints[0].height(), hints[1].height());
        EXPECT_GE(small * 45, size.height) << "small print at least a 45th of the view's height";
        EXPECT_GT(heading[0].height(), small) << "the heading is larger";
        EXPECT_GT(small, lastSmall) << "larger in a larger view";
        lastSmall = small;

        pressInput(Device::Key, 'q');
        pressInput(Device::Key, 'p');
        ASSERT_EQ(screen(), Screen::Paused);
        const Picture paused = viewPicture(leftView, size.width, size.height);
        // On the dark band across the middle.
        const int bandTop = size.height / 2 - static_cast<int>(50 * s);
        const int bandBottom = size.height / 2 + static_cast<int>(50 * s);
        const auto words = bands(paused, PLAIN[0], PLAIN[1], PLAIN[2], bandTop, bandBottom);
        const auto big = bands(paused, YELLOW[0], YELLOW[1], YELLOW[2], bandTop, bandBottom);
        ASSERT_EQ(words.size(), 2u) << "how to go on, how to quit";
        ASSERT_EQ(big.size(), 1u) << "\"Paused\"";
        EXPECT_GE(std::min(words[0].height(), words[1].height()) * 45, size.height);
        EXPECT_GT(big[0].height(), words[0].height());
        releaseInput(Device::Key, 'q');
        releaseInput(Device::Key, 'p');
    }
}

// The help in each size, in play over the score and on the title screen: its words never reach
// the score's digits, nor past the view.
TEST_F(Words, TheHelpNeverCoversTheScoreAndStaysInTheView)
{
    const Game saved = thisGame;
    thisGame.leftColor = LIME;
    world().lScore = 888;
    for (const Size& size : SIZES) {
        SCOPED_TRACE(size.what);
        for (bool onTitle : {false, true}) {
            SCOPED_TRACE(onTitle ? "on the title screen" : "in play");
            startScreens(onTitle);
            const Picture without = viewPicture(leftView, size.width, size.height);
            special(GLUT_KEY_F1, 0, 0);
            const Picture with = viewPicture(leftView, size.width, size.height);
            specialUp(GLUT_KEY_F1, 0, 0);
            // The help's words, in their warm colour, and the score's lime digits.
            const auto help = bands(with, 255, 230, 102, 0, size.height);
            ASSERT_GE(help.size(), 15u) << "a line for each key and item";
            int helpRight = 0;
            for (int row = 0; row < size.height; ++row)
                for (int x = 0; x < size.width; ++x)
                    if (with.is(x, row, 255, 230, 102)) helpRight = std::max(helpRight, x);
            EXPECT_LT(helpRight, size.width - 4) << "inside the view";
            EXPECT_GE(help.back().bottom, 0);
            EXPECT_LT(help.back().bottom, size.height);
            if (onTitle) {
                // The heading stays whole: everything above the help is as it was without it.
                const HelpPlace place = helpPlace(LEFT_PLAYER, size.width, size.height, HELP_BELOW_HEADING);
                const int headingBottom = static_cast<int>(50.0f * textScale(size.height));
                EXPECT_GE(place.top, headingBottom);
                const std::size_t above = 3u * static_cast<std::size_t>(size.width) * headingBottom;
                EXPECT_TRUE(std::equal(with.rgb.begin(), with.rgb.begin() + above, without.rgb.begin()))
                    << "the help covers the title's heading";
                // Its backing hides what is under it: another way to play chosen (other words
                // under the help) leaves the help's box as it was.
                takePress(LEFT_PLAYER, Action::TurnRight);
                special(GLUT_KEY_F1, 0, 0);
                const Picture other = viewPicture(leftView, size.width, size.height);
                specialUp(GLUT_KEY_F1, 0, 0);
                int differing = 0;
                for (int row = static_cast<int>(place.top) + 1; row < static_cast<int>(place.bottom) - 1; ++row)
                    for (int x = static_cast<int>(place.left) + 1; x < static_cast<int>(place.right) - 1; ++x)
                        differing += std::memcmp(other.at(x, row), with.at(x, row), 3) != 0;
                EXPECT_EQ(differing, 0) << "the title shows through the help's backing";
                continue;
            }
            const auto score = bands(without, 51, 255, 51, 0, size.height / 3);
            ASSERT_FALSE(score.empty());
            EXPECT_EQ(bands(with, 51, 255, 51, 0, size.height / 3).front().bottom, score.front().bottom)
                << "the digits are whole with the help shown";
            const HelpPlace place = helpPlace(LEFT_PLAYER, size.width, size.height);
            EXPECT_GT(place.top, score.front().bottom + 1) << "the help's panel starts below the digits";
            EXPECT_GT(help.front().top, score.front().bottom);
        }
    }
    world().lScore = 0;
    thisGame = saved;
}

// The title's hints name the keys at the places of W, S, A, D and Q on the keyboard's layout.
TEST_F(Words, TheTitlesHintsFollowTheLayout)
{
    startScreens(true);
    auto hints = [] {
        const Picture p = viewPicture(leftView, 400, 300);
        return std::vector<unsigned char>(p.rgb.end() - 3 * 400 * 60, p.rgb.end());
    };
    const auto us = hints();
    std::array<int, PLACE_COUNT> azerty{};
    azerty[static_cast<int>(Place::W)] = 'z';
    azerty[static_cast<int>(Place::A)] = 'q';
    azerty[static_cast<int>(Place::Q)] = 'a';
    bindPlaces(azerty);
    const auto french = hints();
    EXPECT_NE(french, us);
    // Drawn as the words of the French keys are.
    EXPECT_EQ(titleKeys(LEFT_PLAYER), "Z S choose   Q D change   A starts");
    bindPlaces({});
    EXPECT_EQ(hints(), us);
}

// Joining: the games found on the local network are listed under the title's rows, each a line
// of its own, the one the found row shows in the chosen colour.
TEST_F(Words, TheGamesFoundAreListedOnTheTitle)
{
    startScreens(true);
    takePress(LEFT_PLAYER, Action::TurnLeft);  // back round to joining
    ASSERT_TRUE(titleRowShown(ROW_FOUND));
    const int panelBottom = 300 - 64;  // above the hints
    const Picture none = viewPicture(leftView, 400, 300);
    setFoundGames({{"10.0.0.2:29480", 3}, {"10.0.0.7:29500", 4}});
    const Picture two = viewPicture(leftView, 400, 300);
    setFoundGames({});
    const auto plainBefore = bands(none, PLAIN[0], PLAIN[1], PLAIN[2], 60, panelBottom);
    const auto plainAfter = bands(two, PLAIN[0], PLAIN[1], PLAIN[2], 60, panelBottom);
    const auto chosenBefore = bands(none, YELLOW[0], YELLOW[1], YELLOW[2], 60, panelBottom);
    const auto chosenAfter = bands(two, YELLOW[0], YELLOW[1], YELLOW[2], 60, panelBottom);
    EXPECT_EQ(plainAfter.size(), plainBefore.size() + 1) << "the other game, listed";
    EXPECT_EQ(chosenAfter.size(), chosenBefore.size() + 1) << "the game shown, listed in the chosen colour";
    EXPECT_GT(plainAfter.back().top, plainBefore.back().bottom) << "listed under the rows";
}

}  // namespace
