#include "draw/glutil.h"

#include <GL/glut.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

// The game leaves it true; a test or the frame benchmark changes it. The drawing reads it under
// GLUT's display callback, which carries no pointer of ours.
bool drawCaching = true;

void handOver()
{
    if (drawCaching) glFlush();
}

void onError(GLenum errorCode)
{
    std::fprintf(stderr, "GL Error: %s\n", reinterpret_cast<const char*>(gluErrorString(errorCode)));
    std::exit(0);
}

void keepDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libGLX_mesa")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

bool operator<(const PieceKey& l, const PieceKey& r)
{
    return std::tie(l.piece, l.variant, l.a, l.b) < std::tie(r.piece, r.variant, r.a, r.b);
}

namespace {

// Empty in the game; a test puts its own here. showFrame runs under GLUT's display callback,
// which carries no pointer of ours.
std::function<void()> frameSink;

// Whether a list is being made now: drawPiece and bitmapText ask it under GLUT's display
// callback, which carries no pointer of ours.
bool compiling = false;

// Every window has its own GL context, so lists of its own: by GLUT window id, the pieces
// made in each window and the base of its font lists. The drawing reaches them under GLUT's
// display callback, which carries no pointer of ours: the window is GLUT's current one.
std::map<int, std::map<PieceKey, GLuint>> piecesByWindow;
std::map<std::pair<int, void*>, GLuint> fontByWindow;

constexpr int FONT_CHARACTERS = 128;

}  // namespace

void showFrame()
{
    if (frameSink)
        frameSink();
    else
        glutSwapBuffers();
}

void setFrameSink(std::function<void()> sink)
{
    frameSink = std::move(sink);
}

bool listsUsable()
{
    if (!drawCaching || compiling) return false;
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_RENDER;
}

void compileList(GLuint name, const std::function<void()>& draw)
{
    compiling = true;
    glNewList(name, GL_COMPILE);
    draw();
    glEndList();
    compiling = false;
}

GLuint compileList(const std::function<void()>& draw)
{
    const GLuint list = glGenLists(1);
    if (list != 0) compileList(list, draw);
    return list;
}

void drawPiece(const PieceKey& key, const std::function<void()>& draw)
{
    if (!listsUsable()) {
        draw();
        return;
    }
    std::map<PieceKey, GLuint>& pieces = piecesByWindow[glutGetWindow()];
    auto found = pieces.find(key);
    if (found == pieces.end()) {
        const GLuint list = compileList(draw);
        if (list == 0) {
            draw();
            return;
        }
        found = pieces.emplace(key, list).first;
    }
    glCallList(found->second);
}

void bitmapText(void* font, const char* text)
{
    GLuint base = 0;
    if (listsUsable()) {
        const std::pair<int, void*> window{glutGetWindow(), font};
        const auto found = fontByWindow.find(window);
        if (found != fontByWindow.end()) {
            base = found->second;
        } else if ((base = glGenLists(FONT_CHARACTERS)) != 0) {
            for (int c = 1; c < FONT_CHARACTERS; ++c)
                compileList(base + c, [font, c] { glutBitmapCharacter(font, c); });
            fontByWindow[window] = base;
        }
    }
    bool plain = base == 0;
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) >= FONT_CHARACTERS) plain = true;
    if (plain) {
        for (const char* c = text; *c; ++c) glutBitmapCharacter(font, static_cast<unsigned char>(*c));
        return;
    }
    GLint savedBase = 0;
    glGetIntegerv(GL_LIST_BASE, &savedBase);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glListBase(static_cast<GLuint>(savedBase));
}

namespace {
GLUquadric* newQuadric(GLenum style, GLenum normals)
{
    GLUquadric* q = gluNewQuadric();
    if (!q) onError(GLU_OUT_OF_MEMORY);
    gluQuadricCallback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
    gluQuadricDrawStyle(q, style);
    gluQuadricNormals(q, normals);
    return q;
}
}  // namespace

Quadric::Quadric() : q_(newQuadric(GLU_FILL, GLU_SMOOTH)) {}

Quadric::Quadric(int detailLevel)
    : q_(newQuadric(detailLevel == 0 ? GLU_LINE : GLU_FILL, detailLevel == 2 ? GLU_SMOOTH : GLU_FLAT))
{
}

Quadric::~Quadric()
{
    gluDeleteQuadric(q_);
}
