// The screens' drawing: the title screen over the first round's maze turning slowly, seen from
// above its corner, and the words laid over the game: a waiting host's, what ended a round or
// that nobody can win it, the pause's, the winner's and the sound's notices, with the help on top
// while F1 is held. Every word goes through the one text routine at the view's scale
// (draw/outlinetext.h).
#include <GL/glut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/clock.h"
#include "draw/glutil.h"
#include "draw/outlinetext.h"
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

// The scale of words of `style` that must reach no further than `room` pixels: the view's own,
// or less where the longest of `lines` would not fit, never below the fonts' own size.
float fitting(float scale, TextStyle style, const std::vector<std::string>& lines, float room)
{
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(style, line, scale));
    if (scale <= 1.0f || widest <= room || widest <= 0.0f) return scale;
    return std::max(1.0f, scale * room / widest);
}

void centred(TextStyle style, const GLint* viewport, float y, const std::string& line,
             const Color& color, float scale, bool outlined = false)
{
    drawText(style, line,
             std::floor((static_cast<float>(viewport[2]) - textWidth(style, line, scale)) * 0.5f), y,
             scale, color, outlined);
}

// The longest choice a title row can show, so that the words keep their size as the choices
// change.
const std::string LONGEST_ROW = "> Play: Computer against computer";
// The most games found that the title screen lists under its rows.
constexpr std::size_t MAX_LISTED = 4;

void drawTitleText(int player)
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float w = static_cast<float>(vp[2]);
    const float top = static_cast<float>(vp[3]);
    const float s = textScale(vp[3]);
    int shown = 0;
    for (int row = 0; row < ROW_COUNT; ++row) shown += titleRowShown(row) ? 1 : 0;
    // Dark panels behind the words; the maze shows between them.
    const float left = std::floor(w * 0.12f);
    std::vector<std::string> rows;
    for (int row = 0; row < ROW_COUNT; ++row)
        if (titleRowShown(row)) rows.push_back("> " + titleRowText(row, player) + "_");
    rows.push_back(LONGEST_ROW);
    const float rowScale = fitting(s, TextStyle::Line, rows, w - 2.0f * left - 28.0f * s);
    const float titleHalf = textWidth(TextStyle::Heading, "KABLOR", s) * 0.5f + 12.0f * s;
    // The games found on the local network, listed under the rows while joining is chosen.
    std::vector<std::string> listed;
    if (titleRowShown(ROW_FOUND))
        for (const FoundGame& game : foundGames())
            listed.push_back(game.address + "  " + colorName(game.color));
    if (listed.size() > MAX_LISTED) listed.resize(MAX_LISTED);
    const float listHeight = listed.empty() ? 0.0f : 18.0f * s * static_cast<float>(listed.size()) + 4.0f * s;
    const float rowsBottom = top - 85.0f * s - 28.0f * s * static_cast<float>(shown - 1) - 12.0f * s - listHeight;
    const bool keysShown = !(computerSide(player) && player == RIGHT_PLAYER);
    box(std::floor(w * 0.5f - titleHalf), top - 50.0f * s, std::floor(w * 0.5f + titleHalf), top - 14.0f * s, backdrop);
    box(left - 12.0f * s, rowsBottom, w - left + 12.0f * s, top - 62.0f * s, backdrop);
    if (keysShown) box(0.0f, 14.0f * s, w, 60.0f * s, backdrop);
    centred(TextStyle::Heading, vp, top - 40.0f * s, "KABLOR", chosenText, s);
    float y = top - 85.0f * s;
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (!titleRowShown(row)) continue;
        const bool chosen = titleRow(player) == row;
        // The address being typed shows where the next character goes.
        const std::string line = (chosen ? "> " : "   ") + titleRowText(row, player) +
                                 (chosen && row == ROW_ADDRESS ? "_" : "");
        drawText(TextStyle::Line, line, left, y, rowScale, chosen ? chosenText : plainText);
        const int swatchColor = row == ROW_COLOR                            ? titleChoices().color[player]
                                : row == ROW_FOUND && foundGameShown() >= 0 ? foundGames()[foundGameShown()].color
                                                                            : -1;
        if (swatchColor >= 0) {
            const float x = left + textWidth(TextStyle::Line, line, rowScale) + 10.0f * s;
            const float r = rowScale;
            Color swatch = *namedColors[swatchColor].color;
            swatch[3] = 1.0f;
            box(x - 1.0f * r, y - 3.0f * r, x + 17.0f * r, y + 15.0f * r, plainText);
            box(x, y - 2.0f * r, x + 16.0f * r, y + 14.0f * r, swatch);
        }
        y -= 28.0f * s;
    }
    if (!listed.empty()) {
        const float ls = fitting(s, TextStyle::Small, listed, w - 2.0f * left - 28.0f * s);
        y += 6.0f * s;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const bool shownOne = static_cast<int>(i) == foundGameShown();
            drawText(TextStyle::Small, listed[i], left + 20.0f * s, y, ls, shownOne ? chosenText : plainText);
            y -= 18.0f * s;
        }
    }
    const float room = w - 16.0f * s;
    if (!titleMessage().empty()) {
        const float ms = fitting(s, TextStyle::Small, {titleMessage()}, room);
        const float x0 = std::floor((w - textWidth(TextStyle::Small, titleMessage(), ms)) * 0.5f);
        box(x0 - 8.0f * s, 64.0f * s, w - x0 + 8.0f * s, 84.0f * s, backdrop);
        centred(TextStyle::Small, vp, 70.0f * s, titleMessage(), chosenText, ms);
    }
    if (!keysShown) return;
    const std::string keys = titleRow(player) == ROW_ADDRESS ? "Type the address   Return joins   Tab moves on"
                                                             : titleKeys(player);
    const std::string more = "Pad: stick, South starts   Escape quits";
    const float ks = fitting(s, TextStyle::Small, {keys, more}, room);
    centred(TextStyle::Small, vp, 44.0f * s, keys, plainText, ks);
    centred(TextStyle::Small, vp, 26.0f * s, more, plainText, ks);
}

// A short notice that the sound's setting just changed: on the title screen between its choices
// and its hints, over the game high in the view, apart from the pause's words and the round's end.
void drawNotice(const std::string& notice, bool onTitle)
{
    if (notice.empty()) return;
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float s = textScale(vp[3]);
    const float w = static_cast<float>(vp[2]);
    const float width = textWidth(TextStyle::Line, notice, s);
    const float y = onTitle ? 92.0f * s : std::floor(static_cast<float>(vp[3]) * 0.7f);
    box(std::floor((w - width) * 0.5f) - 10.0f * s, y - 8.0f * s,
        std::floor((w + width) * 0.5f) + 10.0f * s, y + 20.0f * s, backdrop);
    centred(TextStyle::Line, vp, y, notice, chosenText, s);
}

long wallMillis()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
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
        const double turn = std::fmod(gameClock() / TURN_MILLIS, 1.0) * 2.0 * PI;
        gluLookAt(MAZE_CENTRE + 170.0 * std::sin(turn), 150.0, MAZE_CENTRE + 170.0 * std::cos(turn),
                  MAZE_CENTRE, 0.0, MAZE_CENTRE, 0.0, 1.0, 0.0);
        drawWorld(MAZE_CENTRE, 0.0f, MAZE_CENTRE, WHOLE_MAZE, view.player);
        drawBombs(MAZE_CENTRE, 0.0f, MAZE_CENTRE, WHOLE_MAZE, view.player);
    }
    drawTitleText(playerOf(view));
    drawNotice(soundNotice(wallMillis()), true);
    drawHelp(playerOf(view), HELP_BELOW_HEADING);
    return true;
}

// Lines across the middle of the view on a dark band, the first larger (a heading).
void drawBand(const std::vector<ShownLine>& lines, bool outlined)
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float s = textScale(vp[3]);
    const float w = static_cast<float>(vp[2]);
    const float middle = std::floor(static_cast<float>(vp[3]) * 0.5f);
    box(0.0f, middle - 50.0f * s, w, middle + 50.0f * s, backdrop);
    std::vector<std::string> rest;
    for (size_t i = 1; i < lines.size(); ++i) rest.push_back(lines[i].text);
    const float hs = fitting(s, TextStyle::Heading, {lines[0].text}, w - 16.0f * s);
    const float bs = fitting(s, TextStyle::Small, rest, w - 16.0f * s);
    // A heading alone sits in the band's middle.
    const float headingY = lines.size() == 1 ? middle - 8.0f * s : middle + 12.0f * s;
    centred(TextStyle::Heading, vp, headingY, lines[0].text, lines[0].color, hs, outlined);
    for (size_t i = 1; i < lines.size(); ++i)
        centred(TextStyle::Small, vp, middle - (14.0f + 18.0f * static_cast<float>(i - 1)) * s,
                lines[i].text, lines[i].color, bs, outlined);
}

// What ended the round, while the walls sink: a line a blast, in the colour of the bomb that blew
// up, and who scores, outlined, high in the view: over the far maze, clear of the bomb seen from
// behind in the lower middle and of the explosion where it stood.
void drawRoundEnd(const std::vector<ShownLine>& lines)
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float s = textScale(vp[3]);
    const float w = static_cast<float>(vp[2]);
    std::vector<std::string> texts;
    for (const ShownLine& line : lines) texts.push_back(line.text);
    const float ls = fitting(s, TextStyle::Line, texts, w - 16.0f * s);
    float y = std::floor(static_cast<float>(vp[3]) * 0.72f);
    box(0.0f, y - 8.0f * s - 24.0f * s * static_cast<float>(lines.size() - 1), w, y + 20.0f * s,
        backdrop);
    for (const ShownLine& line : lines) {
        centred(TextStyle::Line, vp, y, line.text, line.color, ls, true);
        y -= 24.0f * s;
    }
}

// A host waiting for its player: what it waits for, and where the other player can join.
void drawWaiting(const std::vector<std::string>& addresses)
{
    FlatDrawing flat;
    const GLint* vp = flat.viewport;
    const float s = textScale(vp[3]);
    const float w = static_cast<float>(vp[2]);
    std::vector<std::string> lines;
    for (const std::string& address : addresses) lines.push_back(address);
    lines.push_back(waitingFromTitle() ? "Escape goes back to the title" : "Escape quits");
    const float rows = static_cast<float>(lines.size());
    const float middle = std::floor(static_cast<float>(vp[3]) * 0.5f);
    const float bandTop = middle + 50.0f * s, bandBottom = middle - (24.0f + 18.0f * rows) * s;
    box(0.0f, bandBottom, w, bandTop, backdrop);
    const std::string heading = "Waiting for the other player";
    centred(TextStyle::Line, vp, middle + 20.0f * s, heading, chosenText,
            fitting(s, TextStyle::Line, {heading}, w - 16.0f * s));
    const float bs = fitting(s, TextStyle::Small, lines, w - 16.0f * s);
    float y = middle - 8.0f * s;
    centred(TextStyle::Small, vp, y, "The other player chooses \"Join a game\" at:", plainText, bs);
    for (const std::string& line : lines) {
        y -= 18.0f * s;
        centred(TextStyle::Small, vp, y, line, plainText, bs);
    }
}

// Over the game's picture: a waiting host's words, the notice of a round nobody can win, or what
// ended the round while the walls sink;
// "Paused" and how to go on, or the winner; a notice of the sound; the player's help while the
// help key is held, on top.
void drawOverGame(View& view)
{
    const Screen now = screen();
    if (!waitingHost().empty()) {
        drawWaiting(waitingHost());
    } else if (now == Screen::Winner) {
        drawBand({{winnerText(), chosenText}}, false);
    } else if (now == Screen::Paused) {
        drawBand({{"Paused", chosenText},
                  {"P or Start goes on", plainText},
                  {askingToQuit() ? "Escape again to quit" : "Escape quits", plainText}},
                 false);
    } else if (now == Screen::Play && world().roundDrawn) {
        drawBand({{DRAW_NOTICE, chosenText}}, false);
    } else {
        const std::vector<ShownLine> ended = roundEndLines();
        if (!ended.empty()) drawRoundEnd(ended);
    }
    drawNotice(soundNotice(wallMillis()), false);
    drawHelp(playerOf(view));
}
}  // namespace

void installScreenDrawing()
{
    setScreenDrawing(drawTitle, drawOverGame);
}
