#include "app/warmup.h"

#include "app/windows.h"

#include <GL/glut.h>

#include <cmath>

#include "draw/bomb_draw.h"
#include "draw/items.h"
#include "game/bomb.h"
#include "game/sight.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "draw/glutil.h"
#include "game/match.h"
#include "base/options.h"
#include "game/scissors.h"
#include "draw/view.h"
#include "game/round.h"
#include "base/random.h"

// Why: the GL driver (Mesa's llvmpipe here) compiles code for every new combination of state
// the first time it is drawn with: the lights of each detail level, the explosion's blended
// bubble and its points sent one by one and in arrays, the flame's two blends, the texture.
// Each window has a context of its own and compiles its own. Met for the first time in play,
// that took tens of milliseconds at the first blast. The display lists of the models and the
// score font are made then too. Here every window draws, once per detail level, the maze with
// its walls, a bomb carrying a detonator and a match with its fuse lit, every kind of item,
// a full-grown explosion and the score panel (at its own size and enlarged), into its back
// buffer, which is then cleared without being shown. It draws models and pictures of its own
// making, so the game is left as it was.

namespace {

// A full-grown explosion: every kind of generation (the ring, the streams, the domes of
// sparks), its bubble well short of full size.
constexpr float WARM_FRAME = 30.5f;
constexpr float WARM_RADIUS = 5.0f;
// How far ahead of the camera the warm-up's models stand.
constexpr float AHEAD = 20.0f;
// The height of a view whose score is drawn enlarged.
constexpr int BIG_VIEW_HEIGHT = 1080;

// A model of each kind, made here rather than by the game's constructors, which place their
// items with draws from the game's random sequence.
Detonator detonatorModel(const Color& color)
{
    Detonator detonator;
    detonator.type = DETONATOR;
    detonator.color = {color[0], color[1], color[2], 1.0f};
    return detonator;
}

Object model(int type)
{
    Object object;
    object.type = type;
    return object;
}

template <typename Item>
void drawItem(Item item, float x, float z)
{
    item.x = x;
    item.z = z;
    drawObject(item, LEFT_PLAYER);
}

// The warm-up's sparks take their draws from a sequence of their own, seeded apart from the
// game's shared sequence, which is left as it is.
constexpr unsigned int WARM_SEED = 1;

// One frame of everything the view can show, drawn from the view's start point toward the
// middle of the maze, and not shown.
void drawEverything(const View& view)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Sight& sight = sightOf(view.player);
    const float cx = sight.startX, cy = sight.startY, cz = sight.startZ;
    const float toMiddleX = 100.0f - cx, toMiddleZ = 100.0f - cz;
    const float length = std::sqrt(toMiddleX * toMiddleX + toMiddleZ * toMiddleZ);
    const float tx = cx + AHEAD * toMiddleX / length, tz = cz + AHEAD * toMiddleZ / length;
    {
        MatrixGuard camera;
        gluLookAt(cx, cy, cz, tx, 2.0, tz, 0.0, 1.0, 0.0);
        drawWorld(cx, 0.0f, cz, 300.0f, view.player);

        Bomb shown = *bombOf(view.player);
        shown.x = tx;
        shown.z = tz;
        shown.visible = 1;
        shown.burning = 1;
        shown.fuse = static_cast<float>(shown.fullFuse);
        Detonator detonator = detonatorModel(*view.color);
        Object match = model(MATCH);
        shown.leftHand = &detonator;
        shown.rightHand = &match;
        // The flame's two blends.
        for (unsigned char flash : {0, 1}) drawBomb(shown, flash);

        drawItem(detonatorModel(thisGame.leftColor), tx + 4.0f, tz);
        drawItem(detonatorModel(thisGame.rightColor), tx - 4.0f, tz);
        drawItem(model(MATCH), tx, tz + 4.0f);
        drawItem(model(SCISSORS), tx, tz - 4.0f);

        Explosion explosion;
        explosion.x = tx;
        explosion.z = tz;
        explosion.type = EXPLOSION;
        ExplosionPicture picture;
        makeExplosionPicture(picture, WARM_RADIUS, WARM_FRAME, seededGameRandom(WARM_SEED));
        drawExplosion(explosion, picture);
    }
    controlPanel(view.color->data(), *view.score);
    // The score of a full-screen view: enlarged, from the window's own picture of the digits.
    {
        AttribGuard viewport(GL_VIEWPORT_BIT);
        glViewport(0, glutGet(GLUT_WINDOW_HEIGHT) - BIG_VIEW_HEIGHT, glutGet(GLUT_WINDOW_WIDTH),
                   BIG_VIEW_HEIGHT);
        controlPanel(view.color->data(), *view.score);
    }
}

}  // namespace

void warmUp(void (*setProjection)(int width, int height))
{
    // Drawing changes nothing of the game, so the warm-up leaves the world as it is. What it
    // puts back is its own: the detail level it drew each level at, the current window, and in
    // each window every GL setting and both matrices. What stays is what the warm-up is for:
    // the driver's prepared code, and the display lists and glyphs.
    const int detailLevel = thisGame.detailLevel;
    const int current = glutGetWindow();

    for (const View* view : {&leftView, &rightView}) {
        const int window = view == &leftView ? leftWindow : rightWindow;
        if (!window) continue;
        glutSetWindow(window);
        // This GL (Mesa 22.3) does not put the blend function back when a push of the lighting
        // settings was nested inside, as the explosion's is: it is kept by hand as well.
        GLint blend[2] = {GL_ONE, GL_ZERO};
        glGetIntegerv(GL_BLEND_SRC, &blend[0]);
        glGetIntegerv(GL_BLEND_DST, &blend[1]);
        const struct BlendBack {
            const GLint* f;
            ~BlendBack() { glBlendFunc(static_cast<GLenum>(f[0]), static_cast<GLenum>(f[1])); }
        } blendBack{blend};
        AttribGuard settings(GL_ALL_ATTRIB_BITS);
        ClientAttribGuard clientSettings(GL_CLIENT_ALL_ATTRIB_BITS);
        ModeMatrixGuard projection(GL_PROJECTION);
        ModeMatrixGuard modelview(GL_MODELVIEW);
        // The projection that the window's first reshape will set: without it nearly
        // everything falls outside the view, and the driver prepares nothing for filling it.
        setProjection(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
        for (int level = 0; level <= 2; ++level) {
            setDetailLevel(level);
            lightFor(level);
            drawEverything(*view);
        }
        // The first swaps of a window set up its buffers for showing; they show a cleared
        // frame, as the window shows before its first drawing.
        for (int swap = 0; swap < 2; ++swap) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glutSwapBuffers();
        }
        glFinish();
    }

    setDetailLevel(detailLevel);
    if (current) glutSetWindow(current);
}
