// Drawing of the match: a red head with a grey cap and a cone narrowing down onto a pale
// wooden shaft, at half size. The head centre is 5 units above the base point: above the floor
// at the match's place in the maze, along the hand's y axis when carried.
#include "game/match.h"
#include "draw/items.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "draw/glutil.h"
#include "base/options.h"

namespace {

using Vec3 = std::array<GLfloat, 3>;

constexpr Color shaftColor{1.0f, 1.0f, 0.75f, 1.0f};
constexpr Color headColor{1.0f, 0.5f, 0.5f, 1.0f};
constexpr Color tipColor{0.8f, 0.8f, 0.8f, 1.0f};

constexpr GLfloat HEAD_HEIGHT = 5.0f;  // above the base point, in world units
constexpr GLfloat MODEL_SCALE = 0.5f;

struct Face {
    Vec3 normal;
    std::array<Vec3, 4> corners;
};

// The shaft: x and z from -0.5 to 0.5, y from -10 up to the head centre, open at the top
// (inside the head). Each face is wound counter-clockwise seen from outside.
constexpr std::array<Face, 5> shaftFaces{{
    {{0, 0, 1}, {{{-0.5f, 0, 0.5f}, {-0.5f, -10, 0.5f}, {0.5f, -10, 0.5f}, {0.5f, 0, 0.5f}}}},
    {{0, 0, -1}, {{{0.5f, 0, -0.5f}, {0.5f, -10, -0.5f}, {-0.5f, -10, -0.5f}, {-0.5f, 0, -0.5f}}}},
    {{1, 0, 0}, {{{0.5f, 0, 0.5f}, {0.5f, -10, 0.5f}, {0.5f, -10, -0.5f}, {0.5f, 0, -0.5f}}}},
    {{-1, 0, 0}, {{{-0.5f, 0, -0.5f}, {-0.5f, -10, -0.5f}, {-0.5f, -10, 0.5f}, {-0.5f, 0, 0.5f}}}},
    {{0, -1, 0}, {{{0.5f, -10, 0.5f}, {-0.5f, -10, 0.5f}, {-0.5f, -10, -0.5f}, {0.5f, -10, -0.5f}}}},
}};

// The head sphere, the cap showing above it and the band and cone under it.
void head(GLUquadric* quadric)
{
    frontMaterial(headColor);
    gluSphere(quadric, 1.0, 18, 18);
    {
        MatrixGuard cap;
        glTranslatef(0.0f, 0.2f, 0.0f);
        frontMaterial(tipColor);
        gluSphere(quadric, 0.9, 18, 18);
    }
    frontMaterial(headColor);
    MatrixGuard upright;
    glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -0.5f);
    gluCylinder(quadric, 1.0, 1.0, 0.5, 18, 1);
    glTranslatef(0.0f, 0.0f, -2.5f);
    gluCylinder(quadric, 0.0, 1.0, 2.5, 18, 1);
}

void shaft()
{
    frontMaterial(shaftColor);
    glBegin(GL_QUADS);
    for (const Face& face : shaftFaces) {
        glNormal3fv(face.normal.data());
        for (const Vec3& corner : face.corners) glVertex3fv(corner.data());
    }
    glEnd();
}

}  // namespace

void drawMatch(const Object& item)
{
    AttribGuard lighting(GL_LIGHTING_BIT);
    MatrixGuard placed;
    if (item.owner)
        glTranslatef(item.x, item.y + HEAD_HEIGHT, item.z);
    else
        glTranslatef(0.0f, HEAD_HEIGHT, 0.0f);

    glScalef(MODEL_SCALE, MODEL_SCALE, MODEL_SCALE);
    MatrixGuard model;
    drawPiece({Piece::MatchModel}, [] {
        Quadric quadric;
        head(quadric);
    });
    // Sent afresh, as the detonator's box: a list would split its quads the other way.
    shaft();
}
