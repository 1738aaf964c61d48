#include <GL/glut.h>

#include <algorithm>

#include "draw/glutil.h"
#include "draw/outlinetext.h"
#include "input/input.h"
#include "ui/help.h"

namespace {

// At the fonts' own size, in pixels from the view's top-left corner.
constexpr float LINE_HEIGHT = 14.0f;
constexpr float LEFT = 8.0f;
constexpr float COLUMNS[3] = {LEFT + 6.0f, LEFT + 118.0f, LEFT + 218.0f};
// Opaque: the title's lines and the game under the help would mix with its words.
constexpr Color BACKING{0.03f, 0.03f, 0.05f, 1.0f};
constexpr Color TITLE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color TEXT{1.0f, 0.9f, 0.4f, 1.0f};

const char* heading(int player)
{
    return player == RIGHT_PLAYER ? "Right player" : "Left player";
}

// How far the help's widest line reaches from the left edge at scale 1.
float naturalRight(const std::vector<HelpLine>& lines)
{
    float right = COLUMNS[2] + textWidth(TextStyle::Small, "pad", 1.0f);
    for (const HelpLine& line : lines) {
        right = std::max(right, COLUMNS[0] + textWidth(TextStyle::Small, line.action, 1.0f));
        right = std::max(right, COLUMNS[1] + textWidth(TextStyle::Small, line.keys, 1.0f));
        if (!line.pad.empty())
            right = std::max(right, COLUMNS[2] + textWidth(TextStyle::Small, line.pad, 1.0f));
    }
    return right;
}

}  // namespace

HelpPlace helpPlace(int player, int viewWidth, int viewHeight, float below)
{
    const std::vector<HelpLine> lines = helpLines(player);
    const float s = textScale(viewHeight);
    const float rows = static_cast<float>(lines.size()) + 1.0f;
    // Below the score (or the title's heading) as it is drawn in this view, whatever the help's
    // own size.
    const float top = below * s;
    float scale = s;
    // Narrower or lower than the view: the words shrink to fit, never below the fonts' size.
    const float wide = naturalRight(lines) + LEFT;
    const float high = rows * LINE_HEIGHT + 8.0f;
    if (scale > 1.0f) {
        scale = std::min(scale, static_cast<float>(viewWidth) / wide);
        scale = std::min(scale, (static_cast<float>(viewHeight) - top) / high);
        scale = std::max(scale, 1.0f);
    }
    return {LEFT * scale, top, static_cast<float>(viewWidth) - LEFT * scale,
            top + rows * LINE_HEIGHT * scale + 8.0f * scale, scale};
}

void drawHelp(int player, float below)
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

    // Counted in the view's own pixels from its bottom-left corner, whatever its size; the help
    // is placed from the top.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ModeMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    ModeMatrixGuard modelview(GL_MODELVIEW);
    glLoadIdentity();

    const HelpPlace place = helpPlace(player, viewport[2], viewport[3], below);
    const float h = static_cast<float>(viewport[3]);
    const float s = place.scale;
    glColor4fv(BACKING.data());
    glRectf(place.left, h - place.bottom, place.right, h - place.top);

    auto text = [&](int column, float fromTop, const std::string& words, const Color& color) {
        drawText(TextStyle::Small, words, place.left - LEFT * s + COLUMNS[column] * s, h - fromTop,
                 s, color);
    };
    float y = place.top + LINE_HEIGHT * s;
    text(0, y, heading(player), TITLE);
    text(1, y, "keys", TITLE);
    text(2, y, "pad", TITLE);
    for (const HelpLine& line : lines) {
        y += LINE_HEIGHT * s;
        text(0, y, line.action, line.item ? TITLE : TEXT);
        text(1, y, line.keys, TEXT);
        if (!line.item) text(2, y, line.pad, TEXT);
    }
}
