// Drawing of the detonator: a box in the player's colour with a grey plunger on top and a grey
// wire snaking away over the floor from the middle of its +z face. Lying in the maze it stands
// on the floor at its place; carried, it hangs half its size below the hand.
#include "game/detonator.h"
#include "draw/items.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "draw/glutil.h"
#include "base/options.h"

namespace {

using Vec3 = std::array<GLfloat, 3>;

constexpr Color plungerColor{0.5f, 0.5f, 0.5f, 1.0f};

struct Face {
    Vec3 normal;
    std::array<Vec3, 4> corners;
};

// The box of a detonator of size 1: x and z from -0.5 to 0.5, y from 0 to 1, open at the
// bottom. Each face is wound counter-clockwise seen from outside.
constexpr std::array<Face, 5> boxFaces{{
    {{-1, 0, 0}, {{{-0.5f, 1, 0.5f}, {-0.5f, 1, -0.5f}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}}}},
    {{1, 0, 0}, {{{0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}}}},
    {{0, 0, -1}, {{{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}}}},
    {{0, 0, 1}, {{{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}}}},
    {{0, 1, 0}, {{{0.5f, 1, 0.5f}, {0.5f, 1, -0.5f}, {-0.5f, 1, -0.5f}, {-0.5f, 1, 0.5f}}}},
}};

// The wire: runs of segments, each segment but the first preceded by a step of WIRE_STEP along
// the wire and a turn of WIRE_TURN degrees about (0, turnAxisY, 0).
struct WireRun {
    int segments;
    GLfloat turnAxisY;  // 0: the first segment, no step and no turn
};
constexpr std::array<WireRun, 5> wireRuns{{{1, 0}, {4, 1}, {8, -1}, {7, 1}, {10, 1}}};
constexpr GLdouble WIRE_SEGMENT_LENGTH = 0.2;
constexpr GLfloat WIRE_STEP = 0.1f;
constexpr GLfloat WIRE_TURN = 15.0f;

void box(float s)
{
    glBegin(GL_QUADS);
    for (const Face& face : boxFaces) {
        glNormal3fv(face.normal.data());
        for (const Vec3& c : face.corners) glVertex3f(c[0] * s, c[1] * s, c[2] * s);
    }
    glEnd();
}

// The rod standing on the top of the box and the handle across its top, closed at both ends.
void plunger(GLUquadric* quadric, float s)
{
    const float h = 0.5f * s;
    const GLdouble radius = 0.125 * s;
    MatrixGuard matrix;
    glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, s);
    gluCylinder(quadric, radius, radius, 0.75 * s, 9, 1);
    glTranslatef(0.0f, 0.0f, 0.75f * s);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -h);
    gluCylinder(quadric, radius, radius, s, 9, 1);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    gluDisk(quadric, 0.0, radius, 9, 1);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, s);
    gluDisk(quadric, 0.0, radius, 9, 1);
}

// The wire from the current origin along +z; leaves the transform at the wire's last segment.
void wire(GLUquadric* quadric, float s)
{
    const GLdouble lineRadius = 0.0625 * s;
    for (const WireRun& run : wireRuns) {
        for (int i = 0; i < run.segments; ++i) {
            if (run.turnAxisY != 0.0f) {
                glTranslatef(0.0f, 0.0f, WIRE_STEP);
                glRotatef(WIRE_TURN, 0.0f, run.turnAxisY, 0.0f);
            }
            gluCylinder(quadric, lineRadius, lineRadius, WIRE_SEGMENT_LENGTH, 3, 1);
        }
    }
}

}  // namespace

void drawDetonator(const Object& item)
{
    const Detonator* detonator = static_cast<const Detonator*>(&item);
    const float s = detonator->size;
    const float h = 0.5f * s;

    AttribGuard lighting(GL_LIGHTING_BIT);
    MatrixGuard placed;
    if (item.owner)
        glTranslatef(item.x, item.y, item.z);
    else
        glTranslatef(0.0f, -h, 0.0f);

    frontMaterial(detonator->color);
    MatrixGuard model;
    // The box is sent afresh: a list would split its quads into triangles along the other
    // diagonal from the one this GL takes for a small box wholly in view.
    box(s);
    drawPiece({Piece::DetonatorModel, 0, s}, [s, h] {
        Quadric quadric;
        frontMaterial(plungerColor);
        plunger(quadric, s);
        glTranslatef(0.0f, 0.0f, h);
        wire(quadric, s);
    });
}
