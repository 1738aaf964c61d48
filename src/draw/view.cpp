#include "draw/view.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdio>

#include "draw/bomb_draw.h"
#include "draw/maze_draw.h"
#include "game/bomb.h"
#include "game/sight.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "draw/outlinetext.h"
#include "game/round.h"


namespace {
// Set once at start-up (installScreenDrawing); drawView calls them under GLUT's display
// callback, which carries no pointer of ours.
bool (*screenInstead)(View& view) = nullptr;
void (*screenOver)(View& view) = nullptr;
}  // namespace

void setScreenDrawing(bool (*instead)(View& view), void (*over)(View& view))
{
    screenInstead = instead;
    screenOver = over;
}

// The two views, drawn from GLUT's display callbacks (through panesOf), which carry no pointer
// of ours; they point into the world and the settings, which live for the whole run.
View leftView{LEFT_PLAYER, &world().lScore, &thisGame.leftColor};
View rightView{RIGHT_PLAYER, &world().rScore, &thisGame.rightColor};

void lightFor(int detailLevel)
{
    if (detailLevel == 2) {
        glEnable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
    } else {
        glEnable(GL_LIGHT1);
        glDisable(GL_LIGHT0);
    }
}

double frustumHalfWidth(int width, int height)
{
    if (static_cast<long long>(width) * 3 <= static_cast<long long>(height) * 4) return 2.0;
    return static_cast<float>(1.5 * static_cast<float>(width) / static_cast<float>(height));
}

double frustumHalfHeight(int width, int height)
{
    if (static_cast<long long>(width) * 3 >= static_cast<long long>(height) * 4) return 1.5;
    return static_cast<float>(2.0 * static_cast<float>(height) / static_cast<float>(width));
}

void setViewport(const Viewport& rect)
{
    glViewport(rect.x, rect.y, rect.width > 0 ? rect.width : 0, rect.height > 0 ? rect.height : 0);
    // A view with no area keeps its last projection: there is no shape to take.
    if (rect.width <= 0 || rect.height <= 0) return;
    const double w = frustumHalfWidth(rect.width, rect.height);
    const double h = frustumHalfHeight(rect.width, rect.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-w, w, -h, h, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -40.0f);
}

void drawView(View& view, const Viewport& rect)
{
    setViewport(rect);
    // Nothing of this view reaches past its rectangle, nor does its clear: the other half of a
    // split window keeps its picture.
    AttribGuard scissor(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width > 0 ? rect.width : 0, rect.height > 0 ? rect.height : 0);
    if (screenInstead && screenInstead(view)) return;
    lightFor(thisGame.detailLevel);
    const Sight& sight = sightOf(view.player);
    const ViewCircle& f = sight.circle;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        MatrixGuard camera;
        gluLookAt(sight.cameraX, sight.cameraY, sight.cameraZ, f.x, f.y + 12.0, f.z, 0.0, 1.0, 0.0);
        drawWorld(f.fcX, f.fcY, f.fcZ, f.radius, view.player);
        drawBombs(f.fcX, f.fcY, f.fcZ, f.radius, view.player);
    }
    controlPanel(view.color->data(), *view.score);
    if (screenOver) screenOver(view);
}

void drawWorld(float fcX, float fcY, float fcZ, float radius, int player)
{
    MatrixGuard guard;
    DrawMaze(world().maze, shownWallHeight(), thisGame.texturedFloor, fcX, fcY, fcZ, radius, player);
}

void drawBombs(float fcX, float fcY, float fcZ, float radius, int player)
{
    ViewCircle circle;
    circle.fcX = fcX;
    circle.fcY = fcY;
    circle.fcZ = fcZ;
    circle.radius = radius;
    const Sight& sight = sightOf(player);
    for (Player side : {RIGHT_PLAYER, LEFT_PLAYER}) {
        const Bomb* bomb = bombOf(side);
        if (inCircle(*bomb, circle)) drawBomb(*bomb, sight.flash[side]);
    }
}

void scoreText(int score, char out[12])
{
    // Three digits; a score past 999 shows all its digits rather than a wrong one.
    if (score < 0) score = 0;
    std::snprintf(out, 12, "%03d", score);
}

void controlPanel(const float* color, int score)
{
    char text[12];
    scoreText(score, text);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glDisable(GL_LIGHTING);
    // The score keeps its corner whatever the view's shape, counted in the view's own pixels:
    // in a view up to 360 pixels high, 12.5 pixels in from the left edge with its baseline 25
    // pixels below the top, in the font's own size; in a taller one the font is a fifteenth of
    // the view's height and the corner grows with it.
    const float scale = scoreScale(viewport[3]);
    {
        ModeMatrixGuard projection(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
        ModeMatrixGuard modelview(GL_MODELVIEW);
        glLoadIdentity();
        outlinedText(text, 12.5f * scale, static_cast<float>(viewport[3]) - 25.0f * scale, scale,
                     {color[0], color[1], color[2], color[3]});
    }
    glEnable(GL_LIGHTING);
}

float scoreScale(int viewHeight)
{
    return textScale(viewHeight);
}
