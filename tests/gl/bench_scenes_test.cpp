// Display lists (and the explosion's particle arrays) change how geometry is sent, never the
// picture: every scene of the frame benchmark, drawn through the game's real views, comes out
// pixel for pixel the same with the lists (the first frame, which makes them, and a later one,
// which replays them) as with everything sent afresh. So do frames after whatever the lists
// were made from has changed, and frames of a second window, whose GL context has lists of its
// own.
//
// Sent afresh, a view does not always give the same picture: this GL splits each quad into
// two triangles along one diagonal or the other depending on where the stream of vertices
// sent one by one happens to be cut into batches, which depends on what was sent before, so
// edges can come out a pixel either way. Replayed from lists the split is always the
// same. A frame with lists must therefore match the frame sent afresh after one of a few
// different histories (some points sent off screen first).
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/bomb.h"
#include "draw/floorimage.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"
#include "scenes.h"
#include "app/windows.h"
#include "app/shell.h"
#include "audio/sound.h"
#include "draw/view.h"
#include "game/round.h"
#include "game/sight.h"

namespace {

using Pixels = std::vector<unsigned char>;

// Frames drawn in a row with lists before the one compared, so that every kind of list is in
// use by then.
constexpr int FRAMES_WITH_LISTS = 10;

// Where two pictures differ: how many pixels, and the first one.
std::string difference(const Pixels& expected, const Pixels& actual)
{
    if (expected.size() != actual.size()) return "sizes differ";
    int count = 0;
    size_t first = 0;
    for (size_t i = 0; i < expected.size(); i += 3) {
        if (expected[i] != actual[i] || expected[i + 1] != actual[i + 1] ||
            expected[i + 2] != actual[i + 2]) {
            if (count++ == 0) first = i / 3;
        }
    }
    if (count == 0) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ, the first at (%zu, %zu): %d %d %d, not %d %d %d",
                  count, first % TEST_WIDTH, first / TEST_WIDTH, actual[3 * first],
                  actual[3 * first + 1], actual[3 * first + 2], expected[3 * first],
                  expected[3 * first + 1], expected[3 * first + 2]);
    return text;
}

class BenchScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlState();
        savedLeft = leftWindow;
        savedRight = rightWindow;
        std::snprintf(thisGame.floorFile, sizeof thisGame.floorFile, "%s",
                      findDataFile("floor.raw").c_str());
        floorSide = makeFloorImage();
        ASSERT_GT(floorSide, 0) << "the shipped floor texture";
        uploadFloorTexture(floorSide);
        setFrameSink([this] { frame = readPixels(); });
    }
    void TearDown() override
    {
        setFrameSink({});
        drawCaching = true;
        tearDownScene();
        leftWindow = savedLeft;
        rightWindow = savedRight;
        thisGame = saved;
        glutSetWindow(testWindow());
        resetGlState();
    }

    // One frame of a view in `window`, as its display callback draws it, after `history`
    // points sent one by one off screen.
    Pixels draw(int window, bool side, bool withLists, Scene scene,
                const std::function<void()>& change, int history = 0)
    {
        leftWindow = rightWindow = window;
        drawCaching = withLists;
        setUpScene(scene);
        if (change) change();
        reseedScene();
        glutSetWindow(window);
        if (history > 0) {
            glBegin(GL_POINTS);
            for (int i = 0; i < history; ++i) glVertex3f(0.0f, -1000.0f, 0.0f);
            glEnd();
        }
        frame.clear();
        if (side)
            leftDraw();
        else
            rightDraw();
        EXPECT_EQ(frame.size(), static_cast<size_t>(TEST_WIDTH * TEST_HEIGHT * 3));
        return frame;
    }

    // The window's lists are made from the scene as it is set up; then, after `change`, the
    // frames made with lists (the first, which makes new ones, and a later one, by which every
    // kind of list is made and in use) must match the frame sent afresh.
    void expectSamePicture(int window, Scene scene, const std::function<void()>& change)
    {
        for (bool side : {true, false}) {
            SCOPED_TRACE(side ? "left view" : "right view");
            for (int i = 0; i < FRAMES_WITH_LISTS; ++i) draw(window, side, true, scene, nullptr);
            const Pixels making = draw(window, side, true, scene, change);
            Pixels replaying;
            for (int i = 0; i < FRAMES_WITH_LISTS; ++i)
                replaying = draw(window, side, true, scene, change);
            EXPECT_EQ(difference(making, replaying), "") << "the lists give one picture";
            bool matched = false;
            std::string mismatch;
            for (int history : {0, 700, 1500, 2600}) {
                mismatch = difference(draw(window, side, false, scene, change, history), making);
                if (mismatch.empty()) {
                    matched = true;
                    break;
                }
            }
            EXPECT_TRUE(matched) << "the frame with lists against the frames sent afresh: "
                                 << mismatch;
        }
    }

    Game saved = thisGame;
    int savedLeft = 0;
    int savedRight = 0;
    int floorSide = 0;
    Pixels frame;
};

TEST_F(BenchScenes, EveryScenePicturesTheSameWithAndWithoutLists)
{
    for (const SceneInfo& info : allScenes) {
        if (info.scene == Scene::Empty) continue;  // nothing is drawn but the clear
        SCOPED_TRACE(info.name);
        expectSamePicture(testWindow(), info.scene, nullptr);
    }
}

// What the lists were made from changes between frames; the next frame must show the change.
TEST_F(BenchScenes, ListsFollowWhatTheyWereMadeFrom)
{
    struct Case {
        const char* name;
        Scene scene;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new maze", Scene::Play1, [] {
             gameSrand(7);
             BuildMaze(world().maze);
         }},
        {"one wall taken away", Scene::Play1, [] {
             // the first wall standing on the far side of the right bomb's home room or the
             // room in front of it, well in view
             for (int y : {0, 1}) {
                 Room& room = world().maze->rooms[FindOffset(world().maze, 0, y)];
                 if (!(room & DIR_PLUS_Y)) {
                     room |= DIR_PLUS_Y;
                     world().maze->rooms[FindOffset(world().maze, 0, y + 1)] |= DIR_MINUS_Y;
                     return;
                 }
                 if (!(room & DIR_PLUS_X)) {
                     room |= DIR_PLUS_X;
                     world().maze->rooms[FindOffset(world().maze, 1, y)] |= DIR_MINUS_X;
                     return;
                 }
             }
         }},
        {"the walls sinking", Scene::Play1, [] { world().currentWallHeight = -5.5f; }},
        {"the walls just risen from the floor", Scene::Play1, [] { world().currentWallHeight = 0.7f; }},
        {"wire frame after flat", Scene::Play1, [] { thisGame.detailLevel = 0; }},
        {"smooth after flat", Scene::Play1, [] { thisGame.detailLevel = 2; }},
        {"the camera in another block of rooms", Scene::Play1, [] {
             for (Player player : {LEFT_PLAYER, RIGHT_PLAYER}) {
                 Bomb* bomb = bombOf(player);
                 bomb->x = 81.25f;
                 bomb->z = 56.25f;
                 sightOf(player).cameraX = bomb->x + 2.0f;
                 sightOf(player).cameraZ = bomb->z;
             }
         }},
        {"a fuse burnt short", Scene::LitFuses, [] {
             bombOf(LEFT_PLAYER)->fuse = 17.5f;
             bombOf(RIGHT_PLAYER)->fuse = 0.5f;
         }},
        {"bombs of another size", Scene::LitFuses, [] {
             bombOf(LEFT_PLAYER)->radius = 2.5f;
             bombOf(RIGHT_PLAYER)->radius = 1.2f;
         }},
        {"hands emptied", Scene::LitFuses, [] {
             for (Bomb* bomb : world().bombs) {
                 for (Object** hand : {&bomb->leftHand, &bomb->rightHand}) {
                     (*hand)->destroy(*hand);
                     *hand = nullptr;
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePicture(testWindow(), c.scene, c.change);
    }
}

// A second window has a GL context of its own, where the first window's lists do not exist.
TEST_F(BenchScenes, EachWindowHasListsOfItsOwn)
{
    for (Scene scene : {Scene::Play1, Scene::LitFuses}) {
        draw(testWindow(), true, true, scene, nullptr);
    }
    glutInitWindowSize(TEST_WIDTH, TEST_HEIGHT);
    const int second = glutCreateWindow("Kablor tests, second window");
    glutDisplayFunc([] {});
    glutHideWindow();
    init();
    reshape(TEST_WIDTH, TEST_HEIGHT);
    uploadFloorTexture(floorSide);
    for (Scene scene : {Scene::Play1, Scene::LitFuses}) {
        SCOPED_TRACE(scene == Scene::Play1 ? "in play" : "lit fuses");
        expectSamePicture(second, scene, nullptr);
    }
    glutDestroyWindow(second);
    glutSetWindow(testWindow());
}

}  // namespace
