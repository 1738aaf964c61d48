#include "app/warmup.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/bomb.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "draw/glutil.h"
#include "game/match.h"
#include "base/options.h"
#include "base/random.h"
#include "game/scissors.h"
#include "draw/view.h"
#include "game/round.h"

// Why: the GL driver (Mesa's llvmpipe here) compiles code for every new combination of state
// the first time it is drawn with: the lights of each detail level, the explosion's blended
// bubble and its points sent one by one and in arrays, the flame's two blends, the texture.
// Each window has a context of its own and compiles its own. Met for the first time in play,
// that took tens of milliseconds at the first blast. The display lists of the models and the
// score font are made then too. Here every window draws, once per detail level, the maze with
// its walls, a bomb carrying a detonator and a match with its fuse lit, every kind of item,
// a full-grown explosion and the score panel (at its own size and enlarged), into its back
// buffer, which is then cleared without being shown.

namespace {

// A full-grown explosion: every kind of generation (the ring, the streams, the domes of
// sparks), its bubble well short of the size at which it would end itself.
constexpr float WARM_FRAME = 30.5f;
constexpr float WARM_RADIUS = 5.0f;
// How far ahead of the camera the warm-up's models stand.
constexpr float AHEAD = 20.0f;
// The flame's blend is chosen at random after every fuse drawing; from this seed of the
// flicker generator, four drawings in a row use both blends (glibc's sequence: 1, 1, 0).
constexpr long FLICKER_SEED = 1;
constexpr int BOMB_DRAWINGS = 4;
// The height of a view whose score is drawn enlarged.
constexpr int BIG_VIEW_HEIGHT = 1080;

void drawItem(Object* item, float x, float z)
{
    if (!item) return;
    item->x = x;
    item->z = z;
    item->draw(item);
    delete item;
}

// One frame of everything the view can show, drawn from the view's start point toward the
// middle of the maze, and not shown.
void drawEverything(const View& view)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float cx = view.startX, cy = view.startY, cz = view.startZ;
    const float toMiddleX = 100.0f - cx, toMiddleZ = 100.0f - cz;
    const float length = std::sqrt(toMiddleX * toMiddleX + toMiddleZ * toMiddleZ);
    const float tx = cx + AHEAD * toMiddleX / length, tz = cz + AHEAD * toMiddleZ / length;
    {
        MatrixGuard camera;
        gluLookAt(cx, cy, cz, tx, 2.0, tz, 0.0, 1.0, 0.0);
        world(cx, 0.0f, cz, 300.0f);

        Bomb shown = **view.bomb;
        shown.x = tx;
        shown.z = tz;
        shown.visible = 1;
        shown.burning = 1;
        shown.fuse = static_cast<float>(shown.fullFuse);
        shown.leftHand = CreateDetonator(view.color->data());
        shown.rightHand = CreateMatch();
        srand48(FLICKER_SEED);
        for (int i = 0; i < BOMB_DRAWINGS; ++i) drawBomb(&shown, cx, 0.0f, cz, 1000.0f);
        delete shown.leftHand;
        delete shown.rightHand;

        drawItem(CreateDetonator(thisGame.leftColor.data()), tx + 4.0f, tz);
        drawItem(CreateDetonator(thisGame.rightColor.data()), tx - 4.0f, tz);
        drawItem(CreateMatch(), tx, tz + 4.0f);
        drawItem(CreateScissors(), tx, tz - 4.0f);

        Explosion explosion;
        explosion.x = tx;
        explosion.z = tz;
        explosion.radius = WARM_RADIUS;
        explosion.frame = WARM_FRAME;
        explosion.type = EXPLOSION;
        drawExplosion(&explosion);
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
    // Everything a frame reads that the warm-up's drawing changes is put back at the end: the
    // game's random sequence (explosions), the flame's flicker generator and blend, the count
    // of bomb drawings (burning fuses), the detail level, the current window, and in each
    // window every GL setting and both matrices. The game clock is only read. What stays is
    // what the warm-up is for: the driver's prepared code, and the display lists and glyphs.
    const GameRandomState sequence = saveGameRandom();
    const BombDrawingState bombDrawing = saveBombDrawing();
    unsigned short flicker[3];
    {
        unsigned short any[3] = {0, 0, 0};
        std::memcpy(flicker, seed48(any), sizeof flicker);
    }
    const int detailLevel = thisGame.detailLevel;
    const int current = glutGetWindow();

    for (const View* view : {&leftView, &rightView}) {
        if (!*view->window) continue;
        glutSetWindow(*view->window);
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
            thisGame.detailLevel = level;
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

    thisGame.detailLevel = detailLevel;
    if (current) glutSetWindow(current);
    seed48(flicker);
    restoreBombDrawing(bombDrawing);
    restoreGameRandom(sequence);
}
