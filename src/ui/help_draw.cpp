#include <GL/glut.h>

#include "draw/glutil.h"
#include "ui/help.h"
#include "input/input.h"

namespace {

void* const FONT = GLUT_BITMAP_HELVETICA_12;
constexpr int LINE_HEIGHT = 15;
constexpr int TOP = 38;  // below the score
constexpr int LEFT = 8;
constexpr int COLUMNS[3] = {LEFT + 6, LEFT + 118, LEFT + 218};
constexpr Color BACKING{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Color TITLE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color TEXT{1.0f, 0.9f, 0.4f, 1.0f};

void text(int x, int y, const std::string& s)
{
    glRasterPos2i(x, y);
    bitmapText(FONT, s.c_str());
}

}  // namespace

void drawHelp(int player)
{
    if (!helpHeld()) return;
    const std::vector<HelpLine> lines = helpLines(player);
    AttribGuard saved(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Counted in the window's own pixels from its top left corner, whatever its size.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ModeMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, viewport[2], viewport[3], 0.0, -1.0, 1.0);
    ModeMatrixGuard modelview(GL_MODELVIEW);
    glLoadIdentity();

    const int rows = static_cast<int>(lines.size()) + 1;
    const int right = viewport[2] - LEFT;
    const int bottom = TOP + rows * LINE_HEIGHT + 8;
    glColor4fv(BACKING.data());
    glRecti(LEFT, TOP, right, bottom);

    int y = TOP + LINE_HEIGHT;
    glColor4fv(TITLE.data());
    text(COLUMNS[0], y, player == RIGHT_PLAYER ? "Right player" : "Left player");
    text(COLUMNS[1], y, "keys");
    text(COLUMNS[2], y, "pad");
    glColor4fv(TEXT.data());
    for (const HelpLine& line : lines) {
        y += LINE_HEIGHT;
        text(COLUMNS[0], y, line.action);
        text(COLUMNS[1], y, line.keys);
        text(COLUMNS[2], y, line.pad);
    }
}
