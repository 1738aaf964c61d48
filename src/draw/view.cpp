#include "draw/view.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdio>

#include "game/bomb.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "game/maze.h"
#include "draw/outlinetext.h"
#include "game/round.h"

int leftWindow = 0;
int rightWindow = 0;

namespace {
constexpr float nearPlane = 5.0f;
constexpr float farPlane = 282.8f;
constexpr double PI = 3.141592653589793;
bool (*screenInstead)(View& view) = nullptr;
void (*screenOver)(View& view) = nullptr;
}  // namespace

void setScreenDrawing(bool (*instead)(View& view), void (*over)(View& view))
{
    screenInstead = instead;
    screenOver = over;
}

View leftView{&leftWindow, &leftBomb, &lCameraReset, &lScore, &thisGame.leftColor,
              193.75f, 15.5f, 195.75f, 193.75f, 15.5f, 195.75f};
View rightView{&rightWindow, &rightBomb, &rCameraReset, &rScore, &thisGame.rightColor,
               6.25f, 15.5f, 4.25f, 6.25f, 15.5f, 4.25f};

void positionCamera(float bombX, float bombZ, float* cameraX, float* cameraZ)
{
    const float dx = bombX - *cameraX;
    const float dz = bombZ - *cameraZ;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dz * dz)));
    // A bomb standing on the camera's own point gives no direction: the camera stays put.
    if (d == 0.0f) return;
    *cameraX = static_cast<float>(*cameraX + (d - 2.0) * dx / d);
    *cameraZ = static_cast<float>(*cameraZ + (d - 2.0) * dz / d);
}

Frame frameView(View& view)
{
    Frame f;
    f.radius = farPlane * 0.5f;
    // The view circle starts from where the camera stood before this frame moves it.
    f.fcX = view.cameraX;
    f.fcY = 0.0f;
    f.fcZ = view.cameraZ;
    if (*view.cameraReset) {
        // The bombs change corners between rounds: the start point is taken from the home of
        // this round, 2.0 behind it.
        const Bomb& bomb = **view.bomb;
        const double heading = bomb.homeHeading * PI / 180.0;
        view.startX = static_cast<float>(bomb.homeX - 2.0 * std::sin(heading));
        view.startZ = static_cast<float>(bomb.homeZ - 2.0 * std::cos(heading));
        view.cameraX = view.startX;
        view.cameraY = view.startY;
        view.cameraZ = view.startZ;
        *view.cameraReset = 0;
    }
    float heading;
    where(*view.bomb, &f.x, &f.y, &f.z, &heading);
    positionCamera(f.x, f.z, &view.cameraX, &view.cameraZ);
    const float xMul = (f.x - view.cameraX) * 0.5f;
    const float zMul = (f.z - view.cameraZ) * 0.5f;
    f.fcX += xMul * f.radius;
    f.fcZ += zMul * f.radius;
    f.radius += nearPlane;
    return f;
}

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
    glFrustum(-w, w, -h, h, nearPlane, farPlane);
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
    const Frame f = frameView(view);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        MatrixGuard camera;
        gluLookAt(view.cameraX, view.cameraY, view.cameraZ, f.x, f.y + 12.0, f.z, 0.0, 1.0, 0.0);
        world(f.fcX, f.fcY, f.fcZ, f.radius);
        bombs(f.fcX, f.fcY, f.fcZ, f.radius);
    }
    controlPanel(view.color->data(), *view.score);
    if (screenOver) screenOver(view);
}

void world(float fcX, float fcY, float fcZ, float radius)
{
    MatrixGuard guard;
    const float wallHeight = static_cast<float>(static_cast<int>(std::fabs(currentWallHeight)));
    DrawMaze(maze, wallHeight, thisGame.texturedFloor, fcX, fcY, fcZ, radius);
}

void bombs(float fcX, float fcY, float fcZ, float radius)
{
    drawBomb(rightBomb, fcX, fcY, fcZ, radius);
    drawBomb(leftBomb, fcX, fcY, fcZ, radius);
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
    return viewHeight > 360 ? static_cast<float>(viewHeight) / 360.0f : 1.0f;
}
