#include "draw/outlinetext.h"

#include <GL/glut.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "draw/glutil.h"

namespace {

void* const FONT = GLUT_BITMAP_TIMES_ROMAN_24;

// The picture of the digits: five columns and two rows of cells, each digit drawn at its cell's
// pen point; the cells leave room around every glyph, so a smoothed edge never reaches the next.
constexpr int CELL_W = 20, CELL_H = 32, PEN_X = 4, PEN_Y = 8, COLUMNS = 5;
constexpr int PICTURE_W = COLUMNS * CELL_W, PICTURE_H = 2 * CELL_H;
// The texture holding it: sides of powers of two.
constexpr int TEXTURE_W = 128, TEXTURE_H = 64;

const Color LIGHT_OUTLINE{0.85f, 0.85f, 0.85f, 1.0f};
const Color DARK_OUTLINE{0.0f, 0.0f, 0.0f, 1.0f};

// By GLUT window id: the texture of the digits in that window's context.
std::map<int, GLuint> digitsByWindow;

double linear(float channel)
{
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c)
{
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

// The eight directions of the outline, and none last: the text itself.
struct Offset {
    float dx, dy;
};
constexpr Offset RING[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Takes the picture of the digits in the current window: draws them in white into the bottom-left
// corner of its back buffer, reads them back and puts back the pixels that were there. Returns
// the texture, or 0 when the window is too small or nothing is drawn to read (feedback mode).
GLuint takeDigits()
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return 0;
    if (glutGet(GLUT_WINDOW_WIDTH) < PICTURE_W || glutGet(GLUT_WINDOW_HEIGHT) < PICTURE_H) return 0;

    std::vector<unsigned char> saved(PICTURE_W * PICTURE_H * 3);
    std::vector<unsigned char> red(PICTURE_W * PICTURE_H);
    std::vector<unsigned char> alpha(TEXTURE_W * TEXTURE_H, 0);
    GLuint texture = 0;
    {
        AttribGuard all(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        ModeMatrixGuard projection(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, PICTURE_W, 0.0, PICTURE_H, -1.0, 1.0);
        ModeMatrixGuard modelview(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, PICTURE_W, PICTURE_H);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, PICTURE_W, PICTURE_H);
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
        glReadPixels(0, 0, PICTURE_W, PICTURE_H, GL_RGB, GL_UNSIGNED_BYTE, saved.data());

        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 1.0f);
        for (int digit = 0; digit < 10; ++digit) {
            glRasterPos2i((digit % COLUMNS) * CELL_W + PEN_X, (digit / COLUMNS) * CELL_H + PEN_Y);
            glutBitmapCharacter(FONT, '0' + digit);
        }
        glReadPixels(0, 0, PICTURE_W, PICTURE_H, GL_RED, GL_UNSIGNED_BYTE, red.data());

        glRasterPos2i(0, 0);
        glDrawPixels(PICTURE_W, PICTURE_H, GL_RGB, GL_UNSIGNED_BYTE, saved.data());

        for (int row = 0; row < PICTURE_H; ++row)
            for (int col = 0; col < PICTURE_W; ++col)
                alpha[row * TEXTURE_W + col] = red[row * PICTURE_W + col] > 127 ? 255 : 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, TEXTURE_W, TEXTURE_H, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glPopClientAttrib();
    }
    return texture;
}

// The current window's texture of the digits, taken the first time; 0 when there is none.
GLuint digits()
{
    const int window = glutGetWindow();
    const auto found = digitsByWindow.find(window);
    if (found != digitsByWindow.end() && glIsTexture(found->second)) return found->second;
    const GLuint texture = takeDigits();
    if (texture != 0) digitsByWindow[window] = texture;
    return texture;
}

void bitmaps(const char* text, float x, float y, const Color& color, const Color& outline)
{
    // The text lies over the scene, whatever its depth.
    AttribGuard depth(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glColor3fv(outline.data());
    for (const Offset& o : RING) {
        glRasterPos2f(x + o.dx, y + o.dy);
        bitmapText(FONT, text);
    }
    glColor4fv(color.data());
    glRasterPos2f(x, y);
    bitmapText(FONT, text);
}

void quads(GLuint texture, const char* text, float x, float y, float scale, const Color& color,
           const Color& outline)
{
    AttribGuard state(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    // The outline as thick as a pixel of the font at this scale; the diagonals as far out.
    const float ring = scale;
    const float diagonal = scale * 0.7071f;
    glBegin(GL_QUADS);
    for (int pass = 0; pass < 9; ++pass) {
        float dx = 0.0f, dy = 0.0f;
        if (pass < 8) {
            const bool straight = RING[pass].dx == 0.0f || RING[pass].dy == 0.0f;
            dx = RING[pass].dx * (straight ? ring : diagonal);
            dy = RING[pass].dy * (straight ? ring : diagonal);
            glColor4f(outline[0], outline[1], outline[2], 1.0f);
        } else {
            glColor4f(color[0], color[1], color[2], 1.0f);
        }
        float pen = x + dx;
        for (const char* c = text; *c; ++c) {
            const int digit = *c - '0';
            const float u0 = static_cast<float>((digit % COLUMNS) * CELL_W) / TEXTURE_W;
            const float v0 = static_cast<float>((digit / COLUMNS) * CELL_H) / TEXTURE_H;
            const float u1 = u0 + static_cast<float>(CELL_W) / TEXTURE_W;
            const float v1 = v0 + static_cast<float>(CELL_H) / TEXTURE_H;
            const float left = pen - PEN_X * scale, bottom = y + dy - PEN_Y * scale;
            const float right = left + CELL_W * scale, top = bottom + CELL_H * scale;
            glTexCoord2f(u0, v0);
            glVertex2f(left, bottom);
            glTexCoord2f(u1, v0);
            glVertex2f(right, bottom);
            glTexCoord2f(u1, v1);
            glVertex2f(right, top);
            glTexCoord2f(u0, v1);
            glVertex2f(left, top);
            pen += glutBitmapWidth(FONT, *c) * scale;
        }
    }
    glEnd();
}

}  // namespace

double contrast(const Color& a, const Color& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color outlineFor(const Color& color)
{
    return contrast(color, DARK_OUTLINE) >= 3.0 ? DARK_OUTLINE : LIGHT_OUTLINE;
}

void outlinedText(const char* text, float x, float y, float scale, const Color& color)
{
    const Color outline = outlineFor(color);
    bool onlyDigits = *text != '\0';
    for (const char* c = text; *c; ++c) onlyDigits = onlyDigits && *c >= '0' && *c <= '9';
    const GLuint texture = scale > 1.0f && onlyDigits ? digits() : 0;
    if (texture != 0)
        quads(texture, text, x, y, scale, color, outline);
    else
        bitmaps(text, x, y, color, outline);
}
