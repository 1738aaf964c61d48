// make_icon: draws the game's icon, a walking bomb with its fuse lit, with the game's own bomb
// model, into a hidden GLUT window, and writes it as an RGBA picture (PAM, "P7") with a
// transparent background. tools/make-icons.sh trims, squares and scales it to the icon sizes.
//
// The picture is drawn twice, once on black and once on white; where the two agree the pixel is
// opaque, and how far they differ gives its coverage. That also gets the blended glow of the
// flame right, which an alpha channel written by the blend itself would not.
//
// Usage: make_icon OUT.pam [SIDE]   (SIDE: the square drawing's side in pixels, default 1024)
#include <GL/glut.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/bomb_draw.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "base/options.h"
#include "app/shell.h"

namespace {

// The light of the smooth-shaded detail level: a positional light above and to the right of
// the eye, fixed to the camera.
const GLfloat lightPosition[4] = {5.0f, 5.0f, 10.0f, 1.0f};

// The bomb as the left player first sees it: the game's size and colour, half of its fuse left
// and burning, caught mid-stride.
Bomb iconBomb()
{
    Bomb bomb;
    bomb.radius = 1.8f;
    bomb.color = CARDINAL;
    bomb.fullFuse = 60;
    bomb.fuse = 30.0f;
    bomb.burning = 1;
    bomb.heading = 25.0f;
    bomb.armAngle = 25.0f;
    bomb.legAngle = 20.0f;
    return bomb;
}

// Draws the bomb on a background of the given grey level and reads back the frame (RGB, bottom
// row first).
std::vector<unsigned char> drawOn(float background, int side)
{
    glClearColor(background, background, background, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(24.0, 1.0, 5.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    // A little above the bomb and to its left, looking at the middle of the body.
    gluLookAt(4.0, 8.0, 22.0, 0.0, 0.8, 0.0, 0.0, 1.0, 0.0);

    // The same faint flame on both backgrounds.
    Bomb bomb = iconBomb();
    drawBomb(bomb, 0);
    glFinish();

    std::vector<unsigned char> rgb(static_cast<size_t>(side) * side * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Straight (not premultiplied) RGBA from the pictures on black and on white, top row first.
std::vector<unsigned char> unblend(const std::vector<unsigned char>& onBlack,
                                   const std::vector<unsigned char>& onWhite, int side)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const size_t in = (static_cast<size_t>(row) * side + column) * 3;
            const size_t out = (static_cast<size_t>(side - 1 - row) * side + column) * 4;
            // What shows through: the white picture minus the black one, the most of any
            // channel.
            int through = 0;
            for (int c = 0; c < 3; ++c)
                through = std::max(through, onWhite[in + c] - onBlack[in + c]);
            const int alpha = 255 - std::clamp(through, 0, 255);
            for (int c = 0; c < 3; ++c) {
                const int color = alpha ? (onBlack[in + c] * 255 + alpha / 2) / alpha : 0;
                rgba[out + c] = static_cast<unsigned char>(std::min(color, 255));
            }
            rgba[out + 3] = static_cast<unsigned char>(alpha);
        }
    }
    return rgba;
}

bool writePam(const char* path, const std::vector<unsigned char>& rgba, int side)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                 side, side);
    const bool written = std::fwrite(rgba.data(), 1, rgba.size(), file) == rgba.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.pam [SIDE]\n", argv[0]);
        return 2;
    }
    const int side = argc == 3 ? std::atoi(argv[2]) : 1024;
    if (side < 16 || side > 4096) {
        std::fprintf(stderr, "make_icon: SIDE must be 16 to 4096 pixels, not %s\n", argv[2]);
        return 2;
    }

    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(side, side);
    glutCreateWindow("Kablor icon");
    glutDisplayFunc([] {});
    glutHideWindow();
    glViewport(0, 0, side, side);

    // The game's smooth-shaded detail level, and a clock that stands still so that the lit fuse
    // does not burn down between the two drawings.
    thisGame.detailLevel = 2;
    setGameClock([] { return 0; });
    enableDrawingState();

    const std::vector<unsigned char> onBlack = drawOn(0.0f, side);
    const std::vector<unsigned char> onWhite = drawOn(1.0f, side);
    if (!writePam(argv[1], unblend(onBlack, onWhite, side), side)) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
