#include "draw/outlinetext.h"

#include <GL/glut.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "draw/glutil.h"

namespace {

// The picture of a font's glyphs, the characters 32 to 255: eight columns of cells, each glyph
// drawn at its cell's pen point; the cells leave room around every glyph, so a smoothed edge
// never reaches the next.
constexpr int FIRST = 32, LAST = 255, GLYPHS = LAST - FIRST + 1;
constexpr int CELL_W = 28, CELL_H = 32, PEN_X = 5, PEN_Y = 9, COLUMNS = 8;
constexpr int ROWS = (GLYPHS + COLUMNS - 1) / COLUMNS;
constexpr int PICTURE_W = COLUMNS * CELL_W, PICTURE_H = ROWS * CELL_H;
// The texture holding it: sides of powers of two.
constexpr int TEXTURE_W = 256, TEXTURE_H = 1024;
static_assert(PICTURE_W <= TEXTURE_W && PICTURE_H <= TEXTURE_H, "the glyphs fit the texture");

const Color LIGHT_OUTLINE{0.85f, 0.85f, 0.85f, 1.0f};
const Color DARK_OUTLINE{0.0f, 0.0f, 0.0f, 1.0f};

void* fontOf(TextStyle style)
{
    switch (style) {
    case TextStyle::Heading: return GLUT_BITMAP_TIMES_ROMAN_24;
    case TextStyle::Line: return GLUT_BITMAP_HELVETICA_18;
    case TextStyle::Small: break;
    }
    return GLUT_BITMAP_HELVETICA_12;
}

float sizeOf(TextStyle style)
{
    switch (style) {
    case TextStyle::Heading: return 24.0f;
    case TextStyle::Line: return 18.0f;
    case TextStyle::Small: break;
    }
    return 12.0f;
}

// The font a style is drawn from at a scale, and how much that font is enlarged: small print
// grown to 18 pixels or more is drawn from the 18-pixel font of its family.
std::pair<void*, float> sourceOf(TextStyle style, float scale)
{
    if (style == TextStyle::Small && scale * 12.0f >= 18.0f)
        return {GLUT_BITMAP_HELVETICA_18, scale * 12.0f / 18.0f};
    return {fontOf(style), scale};
}

// Where a glyph's texels lie in its cell, one texel of margin around them (a smoothed sample
// within half a texel of the glyph takes some of it): columns [x0, x1) and rows [y0, y1) from the
// cell's bottom left. A quad over this box alone shows every pixel a quad over the whole cell
// would; a glyph with nothing to show has x0 == x1.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A font's glyphs in one window's context: their texture and each glyph's box.
struct GlyphPicture {
    GLuint texture = 0;
    std::array<GlyphBox, GLYPHS> boxes{};
};

// By GLUT window id and font: the glyphs taken in that window. Reached from the drawing under
// GLUT's display callback, which carries no pointer of ours.
std::map<std::pair<int, void*>, GlyphPicture> glyphsByWindow;

// Each glyph's box in the texture's alpha values (TEXTURE_W a row, bottom row first).
std::array<GlyphBox, GLYPHS> boxesOf(const std::vector<unsigned char>& alpha)
{
    std::array<GlyphBox, GLYPHS> boxes{};
    for (int glyph = 0; glyph < GLYPHS; ++glyph) {
        const int cellX = (glyph % COLUMNS) * CELL_W, cellY = (glyph / COLUMNS) * CELL_H;
        int left = CELL_W, right = -1, bottom = CELL_H, top = -1;
        for (int y = 0; y < CELL_H; ++y) {
            for (int x = 0; x < CELL_W; ++x) {
                if (!alpha[(cellY + y) * TEXTURE_W + cellX + x]) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
        if (right < 0) continue;
        boxes[glyph] = {std::max(0, left - 1), std::max(0, bottom - 1), std::min(CELL_W, right + 2),
                        std::min(CELL_H, top + 2)};
    }
    return boxes;
}

double linear(float channel)
{
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c)
{
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

// The eight directions of the outline.
struct Offset {
    float dx, dy;
};
constexpr Offset RING[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Takes the picture of a font's glyphs in the current window: draws them in white, one row of
// cells at a time, into the bottom-left corner of its back buffer, reads them back and puts back
// the pixels that were there. One row at a time, because the window's size as GLUT reports it
// may not yet be the size of the surface drawn on: a window just made full screen without a
// window manager reports the screen's size for a frame while its surface is still the old one,
// and a band as tall as the reported window would lose every row above the old surface. Returns
// the texture and the glyphs' boxes; the texture is 0 when the window is too small or nothing
// is drawn to read (feedback mode).
GlyphPicture takeGlyphs(void* font)
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return {};
    constexpr int bandRows = 1;
    if (glutGet(GLUT_WINDOW_WIDTH) < PICTURE_W || glutGet(GLUT_WINDOW_HEIGHT) < CELL_H) return {};

    const int bandH = bandRows * CELL_H;
    std::vector<unsigned char> saved(PICTURE_W * bandH * 3);
    std::vector<unsigned char> red(PICTURE_W * bandH);
    std::vector<unsigned char> alpha(TEXTURE_W * TEXTURE_H, 0);
    GLuint texture = 0;
    {
        AttribGuard all(GL_ALL_ATTRIB_BITS);
        ClientAttribGuard pixels(GL_CLIENT_PIXEL_STORE_BIT);
        ModeMatrixGuard projection(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, PICTURE_W, 0.0, bandH, -1.0, 1.0);
        ModeMatrixGuard modelview(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, PICTURE_W, bandH);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, PICTURE_W, bandH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelZoom(1.0f, 1.0f);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
        glReadPixels(0, 0, PICTURE_W, bandH, GL_RGB, GL_UNSIGNED_BYTE, saved.data());
        for (int firstRow = 0; firstRow < ROWS; firstRow += bandRows) {
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1.0f, 1.0f, 1.0f);
            for (int row = firstRow; row < std::min(ROWS, firstRow + bandRows); ++row) {
                for (int col = 0; col < COLUMNS; ++col) {
                    const int glyph = row * COLUMNS + col;
                    if (glyph >= GLYPHS) break;
                    glRasterPos2i(col * CELL_W + PEN_X, (row - firstRow) * CELL_H + PEN_Y);
                    glutBitmapCharacter(font, FIRST + glyph);
                }
            }
            glReadPixels(0, 0, PICTURE_W, bandH, GL_RED, GL_UNSIGNED_BYTE, red.data());
            for (int y = 0; y < bandH && firstRow * CELL_H + y < PICTURE_H; ++y)
                for (int x = 0; x < PICTURE_W; ++x)
                    alpha[(firstRow * CELL_H + y) * TEXTURE_W + x] = red[y * PICTURE_W + x] > 127 ? 255 : 0;
        }
        glRasterPos2i(0, 0);
        glDrawPixels(PICTURE_W, bandH, GL_RGB, GL_UNSIGNED_BYTE, saved.data());

        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, TEXTURE_W, TEXTURE_H, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    return {texture, boxesOf(alpha)};
}

// The current window's glyphs of a font, taken the first time; null when there are none.
const GlyphPicture* glyphs(void* font)
{
    const std::pair<int, void*> key{glutGetWindow(), font};
    const auto found = glyphsByWindow.find(key);
    if (found != glyphsByWindow.end() && glIsTexture(found->second.texture)) return &found->second;
    GlyphPicture taken = takeGlyphs(font);
    if (taken.texture == 0) return nullptr;
    return &(glyphsByWindow[key] = taken);
}

void bitmaps(void* font, const std::string& text, float x, float y, const Color& color,
             const Color* outline)
{
    if (outline) {
        // The text lies over the scene, whatever its depth.
        AttribGuard depth(GL_ENABLE_BIT);
        glDisable(GL_DEPTH_TEST);
        glColor3fv(outline->data());
        for (const Offset& o : RING) {
            glRasterPos2f(x + o.dx, y + o.dy);
            bitmapText(font, text.c_str());
        }
        glColor4fv(color.data());
        glRasterPos2f(x, y);
        bitmapText(font, text.c_str());
        return;
    }
    glColor4fv(color.data());
    glRasterPos2f(x, y);
    bitmapText(font, text.c_str());
}

void quads(const GlyphPicture& glyphs, void* font, const std::string& text, float x, float y,
           float scale, const Color& color, const Color* outline)
{
    AttribGuard state(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, glyphs.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    // The outline as thick as a pixel of the font at this scale; the diagonals as far out.
    const float ring = scale;
    const float diagonal = scale * 0.7071f;
    glBegin(GL_QUADS);
    for (int pass = outline ? 0 : 8; pass < 9; ++pass) {
        float dx = 0.0f, dy = 0.0f;
        if (pass < 8) {
            const bool straight = RING[pass].dx == 0.0f || RING[pass].dy == 0.0f;
            dx = RING[pass].dx * (straight ? ring : diagonal);
            dy = RING[pass].dy * (straight ? ring : diagonal);
            glColor4f((*outline)[0], (*outline)[1], (*outline)[2], 1.0f);
        } else {
            glColor4f(color[0], color[1], color[2], 1.0f);
        }
        float pen = x + dx;
        for (const char* c = text.c_str(); *c; ++c) {
            const int code = static_cast<unsigned char>(*c);
            if (code < FIRST) continue;
            const int glyph = code - FIRST;
            const GlyphBox& box = glyphs.boxes[glyph];
            const float advance = glutBitmapWidth(font, code) * scale;
            if (box.x0 == box.x1) {
                pen += advance;
                continue;
            }
            // The quad covers the glyph's box in its cell: the cell's corner at the pen point
            // less the pen's place in the cell.
            const int cellX = (glyph % COLUMNS) * CELL_W, cellY = (glyph / COLUMNS) * CELL_H;
            const float u0 = static_cast<float>(cellX + box.x0) / TEXTURE_W;
            const float v0 = static_cast<float>(cellY + box.y0) / TEXTURE_H;
            const float u1 = static_cast<float>(cellX + box.x1) / TEXTURE_W;
            const float v1 = static_cast<float>(cellY + box.y1) / TEXTURE_H;
            const float cellLeft = pen - PEN_X * scale, cellBottom = y + dy - PEN_Y * scale;
            const float left = cellLeft + box.x0 * scale, bottom = cellBottom + box.y0 * scale;
            const float right = cellLeft + box.x1 * scale, top = cellBottom + box.y1 * scale;
            glTexCoord2f(u0, v0);
            glVertex2f(left, bottom);
            glTexCoord2f(u1, v0);
            glVertex2f(right, bottom);
            glTexCoord2f(u1, v1);
            glVertex2f(right, top);
            glTexCoord2f(u0, v1);
            glVertex2f(left, top);
            pen += advance;
        }
    }
    glEnd();
}

}  // namespace

float textScale(int viewHeight)
{
    return viewHeight > 360 ? static_cast<float>(viewHeight) / 360.0f : 1.0f;
}

double contrast(const Color& a, const Color& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color outlineFor(const Color& color)
{
    return contrast(color, DARK_OUTLINE) >= 3.0 ? DARK_OUTLINE : LIGHT_OUTLINE;
}

float textHeight(TextStyle style, float scale)
{
    return sizeOf(style) * scale;
}

float textWidth(TextStyle style, const std::string& text, float scale)
{
    if (scale <= 1.0f)
        return static_cast<float>(
            glutBitmapLength(fontOf(style), reinterpret_cast<const unsigned char*>(text.c_str())));
    const auto [font, factor] = sourceOf(style, scale);
    float width = 0.0f;
    for (unsigned char c : text)
        if (c >= FIRST) width += static_cast<float>(glutBitmapWidth(font, c)) * factor;
    return width;
}

void drawText(TextStyle style, const std::string& text, float x, float y, float scale,
              const Color& color, bool outlined)
{
    const Color outline = outlineFor(color);
    const Color* ring = outlined ? &outline : nullptr;
    if (scale > 1.0f && !text.empty()) {
        const auto [font, factor] = sourceOf(style, scale);
        if (const GlyphPicture* picture = glyphs(font)) {
            quads(*picture, font, text, x, y, factor, color, ring);
            return;
        }
    }
    bitmaps(fontOf(style), text, x, y, color, ring);
}

void outlinedText(const char* text, float x, float y, float scale, const Color& color)
{
    drawText(TextStyle::Heading, text, x, y, scale, color, true);
}
