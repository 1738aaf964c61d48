// The screens' drawing: the title screen over the first round's maze turning slowly, seen from
// above its corner, and the words laid over the game while it is paused, a winner is shown or a
// round nobody can win is drawn.
#include <GL/glut.h>

#include <cmath>
#include <string>

#include "base/clock.h"
#include "draw/glutil.h"
#include "input/input.h"
#include "base/options.h"
#include "game/round.h"
#include "ui/screens.h"
#include "draw/view.h"
#include "ui/help.h"

namespace {

constexpr double TURN_MILLIS = 60000.0;  // one turn of the maze behind the title
constexpr float MAZE_CENTRE = 100.0f;
constexpr float WHOLE_MAZE = 400.0f;  // a view circle that holds every room

constexpr Color chosenText{1.0f, 0.9f, 0.3f, 1.0f};
constexpr Color plainText{0.85f, 0.85f, 0.85f, 1.0f};
constexpr Color backdrop{0.0f, 0.0f, 0.0f, 0.6f};

int playerOf(const View& view)
{
    return view.player;
}

// Loads an orthographic projection in the pixels of the current viewport, which it reads.
bool pixelProjection(GLint* viewport)
{
    glGetIntegerv(GL_VIEWPORT, viewport);
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    return true;
}

// Text and flat shapes in window pixels, from the bottom left corner, until the end of the scope:
// no lighting, no depth test, blending on.
class FlatDrawing {
public:
    FlatDrawing()
    {
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    GLint viewport[4] = {};

private:
    AttribGuard attributes_{GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT};
    ModeMatrixGuard projection_{GL_PROJECTION};
    bool inPixels_ = pixelProjection(viewport);
    ModeMatrixGuard modelview_{GL_MODELVIEW};
};

void box(float x0, float y0, float x1, float y1, const Color& color)
{
    glColor4fv(color.data());
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

int textWidth(void* font, const std::string& text)
{
    return glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void text(void* font, float x, float y, const std::string& line, const Color& color)
{
    glColor4fv(color.data());
    glRasterPos2f(x, y);
    bitmapText(font, line.c_str());
}

void centred(void* font, const GLint* viewport, float y, const std::string& line, const Color& color)
{
    text(font, std::floor((static_cast<float>(viewport[2]) - textWidth(font, line)) * 0.5f), y, line,
         color);
}

void drawTitleText(int player)
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float w = static_cast<float>(vp[2]);
    const float top = static_cast<float>(vp[3]);
    int shown = 0;
    for (int row = 0; row < ROW_COUNT; ++row) shown += titleRowShown(row) ? 1 : 0;
    // Dark panels behind the words; the maze shows between them.
    const float left = std::floor(w * 0.12f);
    const float titleHalf = static_cast<float>(textWidth(GLUT_BITMAP_TIMES_ROMAN_24, "KABLOR")) * 0.5f + 12.0f;
    const float rowsBottom = top - 85.0f - 28.0f * static_cast<float>(shown - 1) - 12.0f;
    box(std::floor(w * 0.5f - titleHalf), top - 50.0f, std::floor(w * 0.5f + titleHalf), top - 14.0f, backdrop);
    box(left - 12.0f, rowsBottom, w - left + 12.0f, top - 62.0f, backdrop);
    box(0.0f, 14.0f, w, 60.0f, backdrop);
    centred(GLUT_BITMAP_TIMES_ROMAN_24, vp, top - 40.0f, "KABLOR", chosenText);
    float y = top - 85.0f;
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (!titleRowShown(row)) continue;
        const bool chosen = titleRow(player) == row;
        // The address being typed shows where the next character goes.
        const std::string line = (chosen ? "> " : "   ") + titleRowText(row, player) +
                                 (chosen && row == ROW_ADDRESS ? "_" : "");
        text(GLUT_BITMAP_HELVETICA_18, left, y, line, chosen ? chosenText : plainText);
        if (row == ROW_COLOR) {
            const float x = left + static_cast<float>(textWidth(GLUT_BITMAP_HELVETICA_18, line)) + 10.0f;
            Color swatch = *namedColors[titleChoices().color[player]].color;
            swatch[3] = 1.0f;
            box(x - 1.0f, y - 3.0f, x + 17.0f, y + 15.0f, plainText);
            box(x, y - 2.0f, x + 16.0f, y + 14.0f, swatch);
        }
        y -= 28.0f;
    }
    if (!titleMessage().empty()) {
        const float x0 = std::floor((w - static_cast<float>(textWidth(GLUT_BITMAP_HELVETICA_12, titleMessage()))) * 0.5f);
        box(x0 - 8.0f, 64.0f, w - x0 + 8.0f, 84.0f, backdrop);
        centred(GLUT_BITMAP_HELVETICA_12, vp, 70.0f, titleMessage(), chosenText);
    }
    const char* keys = titleRow(player) == ROW_ADDRESS ? "Type the address   Return joins   Tab moves on"
                       : player == LEFT_PLAYER         ? "W S choose   A D change   Q starts"
                                                       : "Up Down choose   Left Right change   \\ starts";
    centred(GLUT_BITMAP_HELVETICA_12, vp, 44.0f, keys, plainText);
    centred(GLUT_BITMAP_HELVETICA_12, vp, 26.0f, "Pad: stick, South starts   Escape quits", plainText);
}

// The first round's maze and the bombs at home, seen from high above, turning once a minute.
bool drawTitle(View& view)
{
    if (screen() != Screen::Title) return false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lightFor(thisGame.detailLevel);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    {
        ModeMatrixGuard projection(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, vp[3] > 0 ? static_cast<double>(vp[2]) / vp[3] : 1.0, 5.0, 600.0);
        ModeMatrixGuard modelview(GL_MODELVIEW);
        glLoadIdentity();
        const double turn = std::fmod(gameClock() / TURN_MILLIS, 1.0) * 2.0 * M_PI;
        gluLookAt(MAZE_CENTRE + 170.0 * std::sin(turn), 150.0, MAZE_CENTRE + 170.0 * std::cos(turn),
                  MAZE_CENTRE, 0.0, MAZE_CENTRE, 0.0, 1.0, 0.0);
        drawWorld(MAZE_CENTRE, 0.0f, MAZE_CENTRE, WHOLE_MAZE, view.player);
        drawBombs(MAZE_CENTRE, 0.0f, MAZE_CENTRE, WHOLE_MAZE, view.player);
    }
    drawTitleText(playerOf(view));
    return true;
}

// A round that nobody can win any more: a line across the view until the next round is set up.
void drawDrawNotice()
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float middle = std::floor(static_cast<float>(vp[3]) * 0.5f);
    box(0.0f, middle - 22.0f, static_cast<float>(vp[2]), middle + 22.0f, backdrop);
    centred(GLUT_BITMAP_HELVETICA_18, vp, middle - 6.0f, DRAW_NOTICE, chosenText);
}

// Over the game's picture: the player's help while the help key is held, then "Paused" and how
// to go on, or the winner; in play, the notice of a round nobody can win.
void drawOverGame(View& view)
{
    drawHelp(playerOf(view));
    const Screen now = screen();
    if (now == Screen::Play && world().roundDrawn) drawDrawNotice();
    if (now != Screen::Paused && now != Screen::Winner) return;
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float middle = std::floor(static_cast<float>(vp[3]) * 0.5f);
    box(0.0f, middle - 50.0f, static_cast<float>(vp[2]), middle + 50.0f, backdrop);
    if (now == Screen::Winner) {
        centred(GLUT_BITMAP_TIMES_ROMAN_24, vp, middle - 8.0f, winnerText(), chosenText);
        return;
    }
    centred(GLUT_BITMAP_TIMES_ROMAN_24, vp, middle + 12.0f, "Paused", chosenText);
    centred(GLUT_BITMAP_HELVETICA_12, vp, middle - 14.0f, "P or Start goes on", plainText);
    centred(GLUT_BITMAP_HELVETICA_12, vp, middle - 32.0f,
            askingToQuit() ? "Escape again to quit" : "Escape quits", plainText);
}

}  // namespace

void installScreenDrawing()
{
    setScreenDrawing(drawTitle, drawOverGame);
}
