// The walls and the explosion are sent the cheap way (arrays kept between frames, the walls the
// camera cannot see left out, the particle batches in one go); the picture must be the one
// they gave when every wall was sent vertex by vertex and every particle batch on its own
// (bench/reference.h). Each case draws the same situation both ways, from the same random
// values, through the game's real view, and compares every pixel.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/bomb.h"
#include "game/explosion.h"
#include "draw/floorimage.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"
#include "reference.h"
#include "game/sight.h"
#include "scenes.h"
#include "audio/sound.h"
#include "app/windows.h"
#include "app/shell.h"
#include "draw/view.h"
#include "game/round.h"

namespace {

using Pixels = std::vector<unsigned char>;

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

Explosion* explosionInMaze()
{
    for (Object* o = world().maze->head; o; o = o->next)
        if (o->type == EXPLOSION) return static_cast<Explosion*>(o);
    return nullptr;
}

class CheaperDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlState();
        savedLeft = leftWindow;
        savedRight = rightWindow;
        leftWindow = rightWindow = testWindow();
        std::snprintf(thisGame.floorFile, sizeof thisGame.floorFile, "%s",
                      findDataFile("floor.raw").c_str());
        const int side = makeFloorImage();
        ASSERT_GT(side, 0) << "the shipped floor texture";
        uploadFloorTexture(side);
        setFrameSink([this] { frame = readPixels(); });
    }
    void TearDown() override
    {
        setFrameSink({});
        useReferenceDrawing(world().maze, false);
        tearDownScene();
        leftWindow = savedLeft;
        rightWindow = savedRight;
        thisGame = saved;
        resetGlState();
    }

    // One frame of a view of the scene, after `change`, drawn the old way or the game's way.
    Pixels draw(Scene scene, bool side, bool old, const std::function<void()>& change)
    {
        setUpScene(scene);
        if (change) change();
        useReferenceDrawing(world().maze, old);
        reseedScene();
        frame.clear();
        stepScene(scene, side ? LEFT_PLAYER : RIGHT_PLAYER, false);
        if (side)
            leftDraw();
        else
            rightDraw();
        EXPECT_EQ(frame.size(), static_cast<size_t>(TEST_WIDTH * TEST_HEIGHT * 3));
        return frame;
    }

    // Both views, both ways; the game's way must also leave the random sequence where the old
    // way left it.
    void expectSamePicture(Scene scene, const std::function<void()>& change)
    {
        for (bool side : {true, false}) {
            SCOPED_TRACE(side ? "left view" : "right view");
            const Pixels old = draw(scene, side, true, change);
            const GameRandomState oldState = saveGameRandom();
            const Pixels now = draw(scene, side, false, change);
            EXPECT_EQ(difference(old, now), "");
            const GameRandomState nowState = saveGameRandom();
            EXPECT_EQ(nowState.front, oldState.front);
            EXPECT_EQ(nowState.rear, oldState.rear);
            EXPECT_TRUE(std::equal(std::begin(nowState.state), std::end(nowState.state),
                                   std::begin(oldState.state)))
                << "the particles took the same values from the shared sequence";
        }
    }

    Game saved = thisGame;
    int savedLeft = 0;
    int savedRight = 0;
    Pixels frame;
};

TEST_F(CheaperDrawing, MazeViewsPictureAsBefore)
{
    struct Case {
        const char* name;
        Scene scene;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"at home, wire frame", Scene::Play0, nullptr},
        {"at home, flat", Scene::Play1, nullptr},
        {"at home, smooth and textured", Scene::Play2, nullptr},
        {"the walls half risen", Scene::Play1, [] { world().currentWallHeight = 4.7f; }},
        {"in the middle of the maze, looking along a corridor", Scene::Play2, [] {
             for (Player player : {LEFT_PLAYER, RIGHT_PLAYER}) {
                 Bomb* bomb = bombOf(player);
                 bomb->x = 106.25f;
                 bomb->z = 93.75f;
                 sightOf(player).cameraX = bomb->x - 2.0f;
                 sightOf(player).cameraZ = bomb->z - 2.0f;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePicture(c.scene, c.change);
    }
}

// The explosion at several ages: its bubble alone, generation 0 only, the first generations
// without and with sparks, and the full-grown explosion of 31 generations.
TEST_F(CheaperDrawing, ExplosionPicturesAsBeforeAtEveryAge)
{
    for (float frame : {0.0f, 1.0f, 2.35f, 6.2f, 14.0f, 30.5f}) {
        SCOPED_TRACE(frame);
        expectSamePicture(Scene::Explosion, [frame] {
            Explosion* explosion = explosionInMaze();
            ASSERT_NE(explosion, nullptr);
            explosion->frame = frame;
            explosion->radius = 2.0f + frame / 2;
            explosion->steps = 0;
        });
    }
}

}  // namespace
