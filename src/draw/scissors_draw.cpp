// Drawing of the scissors: two steel blades opened by 20 degrees each about a flattened pivot
// ball, hanging at a quarter size 5 units above the floor, their flat sides facing along z.
// One blade, with its handle shank and finger ring, is drawn by `blade` in its own frame: a flat
// plate between z = 0 (front) and z = -0.1 (back), the blade pointing along +x, the shank along
// -x with the ring at its end.
#include "game/scissors.h"
#include "draw/items.h"

#include <GL/glut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "draw/glutil.h"
#include "base/options.h"

namespace {

using Vec3 = std::array<GLfloat, 3>;

constexpr GLfloat HANG_HEIGHT = 5.0f;
constexpr GLfloat MODEL_SCALE = 0.25f;
constexpr GLfloat OPENING = -20.0f;  // degrees about z, for each blade

constexpr GLfloat FRONT_Z = 0.0f;
constexpr GLfloat BACK_Z = -0.1f;

// One vertex of a strip with the normal it carries.
struct StripVertex {
    Vec3 normal;
    Vec3 position;
};

// A quad strip given as its pairs of vertices, in order.
template <std::size_t N>
using Strip = std::array<StripVertex, N>;

template <std::size_t N>
void drawStrip(const Strip<N>& strip)
{
    glBegin(GL_QUAD_STRIP);
    for (const StripVertex& v : strip) {
        glNormal3fv(v.normal.data());
        glVertex3fv(v.position.data());
    }
    glEnd();
}

// The blade part, from the shank joint at x = -0.5 to the point near x = 9.5. Its upper edge
// is straight (y = 0.5 on the front face, 0.75 on the back face, joined by a bevel); its lower
// edge rises to the point at (9.25, 0).
constexpr Vec3 FRONT{0, 0, 1};
constexpr Vec3 BACK{0, 0, -1};
constexpr Vec3 BEVEL{0, 1.6f, 2};

constexpr Strip<12> bladeFront{{
    {FRONT, {-0.5f, 0.5f, FRONT_Z}}, {FRONT, {-0.5f, -0.5f, FRONT_Z}},
    {FRONT, {0.5f, 0.5f, FRONT_Z}},  {FRONT, {0.5f, -0.5f, FRONT_Z}},
    {FRONT, {3, 0.5f, FRONT_Z}},     {FRONT, {3, -0.4f, FRONT_Z}},
    {FRONT, {5, 0.5f, FRONT_Z}},     {FRONT, {5, -0.3f, FRONT_Z}},
    {FRONT, {7.75f, 0.5f, FRONT_Z}}, {FRONT, {7.75f, -0.2f, FRONT_Z}},
    {FRONT, {9.5f, 0.5f, FRONT_Z}},  {FRONT, {9.25f, 0, FRONT_Z}},
}};

constexpr Strip<12> bladeBack{{
    {BACK, {-0.5f, -0.5f, BACK_Z}}, {BACK, {-0.5f, 0.75f, BACK_Z}},
    {BACK, {0.5f, -0.5f, BACK_Z}},  {BACK, {0.5f, 0.75f, BACK_Z}},
    {BACK, {3, -0.4f, BACK_Z}},     {BACK, {3, 0.75f, BACK_Z}},
    {BACK, {5.5f, -0.3f, BACK_Z}},  {BACK, {5.5f, 0.75f, BACK_Z}},
    {BACK, {7.75f, -0.2f, BACK_Z}}, {BACK, {7.75f, 0.75f, BACK_Z}},
    {BACK, {9.25f, 0, BACK_Z}},     {BACK, {9.5f, 0.75f, BACK_Z}},
}};

constexpr Strip<4> bladeBevel{{
    {BEVEL, {-0.5f, 0.75f, BACK_Z}},
    {BEVEL, {-0.5f, 0.5f, FRONT_Z}},
    {BEVEL, {9.5f, 0.75f, BACK_Z}},
    {BEVEL, {9.5f, 0.5f, FRONT_Z}},
}};

// Front point then back point of each station; the last pair closes the point.
constexpr Strip<14> bladeLowerEdge{{
    {{0, -1, 0}, {-0.5f, -0.5f, FRONT_Z}},     {{0, -1, 0}, {-0.5f, -0.5f, BACK_Z}},
    {{0, -1, 0}, {0.5f, -0.5f, FRONT_Z}},      {{0, -1, 0}, {0.5f, -0.5f, BACK_Z}},
    {{0.2f, -0.5f, 0}, {3, -0.4f, FRONT_Z}},   {{0.2f, -0.5f, 0}, {3, -0.4f, BACK_Z}},
    {{0.9f, -2.2f, 0}, {5.5f, -0.3f, FRONT_Z}}, {{0.9f, -2.2f, 0}, {5.5f, -0.3f, BACK_Z}},
    {{1.1f, -2.325f, 0}, {7.75f, -0.2f, FRONT_Z}}, {{1.1f, -2.325f, 0}, {7.75f, -0.2f, BACK_Z}},
    {{1, -1, 0}, {9.25f, 0, FRONT_Z}},         {{1, -1, 0}, {9.25f, 0, BACK_Z}},
    {{1, 0, 0}, {9.5f, 0.5f, FRONT_Z}},        {{1, 0, 0}, {9.5f, 0.75f, BACK_Z}},
}};

// The handle shank, from the blade at x = -0.5 out to the ring. Each station has a top and a
// bottom outline point; the back face is the front face's outline at BACK_Z, thicker at the
// last station. Normals are those of the front side; the back side mirrors them in z.
struct ShankStation {
    GLfloat topX, topY;
    GLfloat bottomX, bottomY;
    GLfloat backZ;
    Vec3 faceTopNormal, faceBottomNormal;  // front face
    Vec3 topEdgeNormal;                    // front point of the top edge
    Vec3 bottomEdgeNormal;                 // front point of the bottom edge
    bool onBottomEdge;
};

constexpr Vec3 UP{0, 1, 0};
constexpr Vec3 DOWN{0, -1, 0};

constexpr std::array<ShankStation, 9> shank{{
    {-0.5f, 0.75f, -0.5f, -0.5f, BACK_Z, FRONT, FRONT, UP, DOWN, true},
    {-1.5f, 0.75f, -1.5f, -0.5f, BACK_Z, FRONT, FRONT, UP, DOWN, false},
    {-1.7f, 0.7f, -1.7f, -0.5f, BACK_Z, FRONT, FRONT, {-0.5f, 1, 0}, DOWN, true},
    {-1.9f, 0.65f, -1.9f, -0.4f, BACK_Z, FRONT, FRONT, {-0.5f, 1, 0}, {-1, -1, 0}, true},
    {-2.1f, 0.55f, -2.1f, -0.25f, BACK_Z, FRONT, FRONT, {-1, 1, 0}, {-1.5f, -1, 0}, true},
    {-2.3f, 0.45f, -2.3f, -0.1f, BACK_Z, FRONT, FRONT, {-0.5f, 1, 0}, {-1.5f, -1, 0}, true},
    {-2.5f, 0.45f, -2.5f, 0, BACK_Z, FRONT, FRONT, UP, {-1, -1, 0}, true},
    {-3, 0.45f, -3, 0, BACK_Z, {0, 0.5f, 1}, {0, -0.5f, 1}, {0, 1, 0.5f}, {0, -1, 0.5f}, true},
    {-4, 0.45f, -4.5f, 0, -0.2f, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0.5f},
     {0, -0.5f, 0.5f}, true},
}};

constexpr Vec3 mirrored(const Vec3& n)
{
    return {n[0], n[1], -n[2]};
}

void vertex(const Vec3& normal, GLfloat x, GLfloat y, GLfloat z)
{
    glNormal3fv(normal.data());
    glVertex3f(x, y, z);
}

void shankFront()
{
    glBegin(GL_QUAD_STRIP);
    for (const ShankStation& s : shank) {
        vertex(s.faceBottomNormal, s.bottomX, s.bottomY, FRONT_Z);
        vertex(s.faceTopNormal, s.topX, s.topY, FRONT_Z);
    }
    glEnd();
}

void shankBack()
{
    glBegin(GL_QUAD_STRIP);
    for (const ShankStation& s : shank) {
        vertex(mirrored(s.faceTopNormal), s.topX, s.topY, s.backZ);
        vertex(mirrored(s.faceBottomNormal), s.bottomX, s.bottomY, s.backZ);
    }
    glEnd();
}

void shankTopEdge()
{
    glBegin(GL_QUAD_STRIP);
    for (const ShankStation& s : shank) {
        vertex(s.topEdgeNormal, s.topX, s.topY, FRONT_Z);
        vertex(mirrored(s.topEdgeNormal), s.topX, s.topY, s.backZ);
    }
    glEnd();
}

void shankBottomEdge()
{
    glBegin(GL_QUAD_STRIP);
    for (const ShankStation& s : shank) {
        if (!s.onBottomEdge) continue;
        vertex(mirrored(s.bottomEdgeNormal), s.bottomX, s.bottomY, s.backZ);
        vertex(s.bottomEdgeNormal, s.bottomX, s.bottomY, FRONT_Z);
    }
    glEnd();
}

// Closes the shank where it meets the blade.
void shankEnd()
{
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glVertex3f(-0.5f, -0.5f, BACK_Z);
    glVertex3f(-0.5f, 0.75f, BACK_Z);
    glVertex3f(-0.5f, 0.75f, FRONT_Z);
    glVertex3f(-0.5f, -0.5f, FRONT_Z);
    glEnd();
}

void fingerRing()
{
    MatrixGuard matrix;
    glScalef(1.5f, 1.0f, 0.5f);
    glTranslatef(-4.2f, 1.0f, -0.2f);
    glutSolidTorus(0.25, 1.5, 10, 36);
}

// The pivot: a ball flattened to half along z, centred at (-1, 0, 0).
void pivot(GLUquadric* quadric)
{
    MatrixGuard matrix;
    glTranslatef(-1.0f, 0.0f, 0.0f);
    glScalef(2.0f, 2.0f, 1.0f);
    gluSphere(quadric, 0.25, 18, 18);
}

struct Steel {
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    GLfloat shininess = 95.0f;

    void apply() const
    {
        material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, color);
        material(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    }
};

}  // namespace

void blade()
{
    static const Steel bladeSteel;
    drawPiece({Piece::ScissorsBlade}, [] {
        glShadeModel(GL_SMOOTH);
        bladeSteel.apply();
        for (const auto* piece : {&bladeFront, &bladeBack}) {
            MatrixGuard matrix;
            drawStrip(*piece);
        }
        {
            MatrixGuard matrix;
            drawStrip(bladeBevel);
        }
        {
            MatrixGuard matrix;
            drawStrip(bladeLowerEdge);
        }
    });
    {
        // Sent afresh: its closing quad goes to the GL together with the shank's strips, and
        // the GL may split a quad into triangles one way or the other depending on the rest of
        // what it receives with it.
        MatrixGuard matrix;
        shankFront();
        shankBack();
        shankTopEdge();
        shankBottomEdge();
        shankEnd();
    }
    drawPiece({Piece::ScissorsRing}, [] { fingerRing(); });
}

void drawScissors(const Object& item)
{
    static const Steel scissorsSteel;
    AttribGuard lighting(GL_LIGHTING_BIT);
    MatrixGuard placed;
    glTranslatef(item.x, item.y + HANG_HEIGHT, item.z);
    glScalef(MODEL_SCALE, MODEL_SCALE, MODEL_SCALE);
    scissorsSteel.apply();

    drawPiece({Piece::ScissorsPivot}, [] {
        Quadric quadric;
        pivot(quadric);
    });
    {
        MatrixGuard upper;
        glTranslatef(0.0f, 0.5f, -0.1f);
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(OPENING, 0.0f, 0.0f, 1.0f);
        blade();
    }
    {
        MatrixGuard lower;
        glTranslatef(0.0f, -0.5f, 0.1f);
        glRotatef(OPENING, 0.0f, 0.0f, 1.0f);
        blade();
    }
}
