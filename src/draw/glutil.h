// glutil: small helpers for the drawing code: scope guards for matrix and attribute pushes, a
// GLU quadric guard set up from the detail level, material calls with the game's colours, and
// onError, the GLU error callback of every quadric.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <functional>

#include "base/options.h"

// Holds one more reference on the loaded GL driver so that it stays mapped until the process
// ends; the leak check at exit can then name (and suppress) the driver's own allocations.
void keepDriverLoaded();

// How the drawing code sends its geometry. True (the game's way): what looks the same from
// frame to frame (the fixed pieces of the models, the score font) is replayed from
// display lists that each window keeps, the explosion's particles go in arrays, one call
// per batch, and finished parts of the frame are handed over early (handOver). False: every
// vertex is sent afresh, one call at a time, every frame, and nothing is handed over before the
// frame is shown. The picture is the same either way; a GL test and the frame benchmark compare
// the two.
extern bool drawCaching;

// Hands what has been sent so far to the renderer without waiting for it (glFlush), when
// drawCaching is set. A software renderer that fills pixels on threads of its own then fills
// this part of the frame while the game works out and sends the rest; the picture is the same.
void handOver();

// The pieces of the models that look the same in every frame, each kept as a display list.
enum class Piece : int {
    BombHead,         // body, nose and eyes
    BombUpperArm,     // the oval upper arm, ending at the wrist
    BombPalm,
    BombFingers,
    BombLeg,          // the leg ball, ending where the foot is drawn
    BombFoot,
    BombFuseHolder,   // the holder, ending at its lid
    BombCord,         // the bent fuse cord of a given number of segments, with its end cap
    BombInnerFlame,
    BombOuterFlame,
    DetonatorModel,   // plunger and wire, after the box
    MatchModel,       // the head, before the shaft
    ScissorsPivot,
    ScissorsBlade,    // the blade without its handle
    ScissorsRing,
};

// One piece as drawn from a given detail level and sizes; a list is made for every key drawn.
struct PieceKey {
    Piece piece;
    int variant = 0;  // detail level, number of fuse segments, ...
    float a = 0.0f;   // sizes the piece was drawn with
    float b = 0.0f;
};
bool operator<(const PieceKey& l, const PieceKey& r);

// Draws a piece: when lists are usable, replays the current window's display list for `key`,
// made from `draw` the first time; otherwise just runs `draw`. `draw` must send the same thing
// every time it is called with the same key; it may move the current matrix (a piece can end
// where the next one starts) but must leave both stacks as deep as it found them.
void drawPiece(const PieceKey& key, const std::function<void()>& draw);

// Whether display lists serve the drawing now: drawCaching is set, no list is being made (lists
// do not nest) and the GL renders. In feedback and selection modes everything is sent afresh:
// this driver has been seen to crash replaying lists of smooth-shaded spheres in feedback mode.
bool listsUsable();

// Makes a new display list of the current window from what `draw` sends, without drawing it.
// Returns its name, or 0 when the GL has none to give (then nothing was sent).
GLuint compileList(const std::function<void()>& draw);
// Makes display list `name` of the current window from what `draw` sends.
void compileList(GLuint name, const std::function<void()>& draw);

// Draws `text` at the raster position with a GLUT bitmap font, as glutBitmapCharacter does
// character by character. When lists are usable, each window keeps one list per character and
// the text goes in one call, which this GL draws from a texture of the glyphs that it makes
// once, instead of sending each glyph's bitmap every frame.
void bitmapText(void* font, const char* text);

// Shows the current window's finished frame: swaps its buffers. A test can put a function of
// its own in the swap's place to look at the frame in the back buffer; an empty function
// restores the swap.
void showFrame();
void setFrameSink(std::function<void()> sink);

// Writes "GL Error: <text>" on standard error and ends the game with status 0.
void onError(GLenum errorCode);

class MatrixGuard {
public:
    MatrixGuard() { glPushMatrix(); }
    ~MatrixGuard() { glPopMatrix(); }
    MatrixGuard(const MatrixGuard&) = delete;
    MatrixGuard& operator=(const MatrixGuard&) = delete;
};

// Pushes the matrix of `mode` (GL_PROJECTION or GL_MODELVIEW) and pops it at the end of the
// scope; GL_MODELVIEW is the current mode after either.
class ModeMatrixGuard {
public:
    explicit ModeMatrixGuard(GLenum mode) : mode_(mode)
    {
        glMatrixMode(mode_);
        glPushMatrix();
    }
    ~ModeMatrixGuard()
    {
        glMatrixMode(mode_);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    ModeMatrixGuard(const ModeMatrixGuard&) = delete;
    ModeMatrixGuard& operator=(const ModeMatrixGuard&) = delete;

private:
    GLenum mode_;
};

class AttribGuard {
public:
    explicit AttribGuard(GLbitfield mask) { glPushAttrib(mask); }
    ~AttribGuard() { glPopAttrib(); }
    AttribGuard(const AttribGuard&) = delete;
    AttribGuard& operator=(const AttribGuard&) = delete;
};

class ClientAttribGuard {
public:
    explicit ClientAttribGuard(GLbitfield mask) { glPushClientAttrib(mask); }
    ~ClientAttribGuard() { glPopClientAttrib(); }
    ClientAttribGuard(const ClientAttribGuard&) = delete;
    ClientAttribGuard& operator=(const ClientAttribGuard&) = delete;
};

// A GLU quadric for the length of one drawing call, with onError registered.
class Quadric {
public:
    // Filled and smooth, as the items draw.
    Quadric();
    // Style and normals from the detail level: 0 lines and flat, 1 filled and flat, 2 smooth.
    explicit Quadric(int detailLevel);
    ~Quadric();
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;
    operator GLUquadric*() const { return q_; }

private:
    GLUquadric* q_;
};

inline void material(GLenum face, GLenum pname, const Color& c) { glMaterialfv(face, pname, c.data()); }
inline void frontMaterial(const Color& c) { material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c); }
