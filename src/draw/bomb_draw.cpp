// bomb_draw: the bomb model. A round body in the player's colour with a nose and two oval eyes,
// two swinging arms whose hands carry the picked-up objects, two swinging legs with flat feet,
// and a fuse holder with a bent cord whose length shows the fuse left, a flame at its end while
// it is lit. The drawing changes nothing of the bomb.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "draw/bomb_draw.h"
#include "draw/items.h"
#include "game/bomb.h"
#include "draw/glutil.h"
#include "game/object.h"
#include "base/options.h"

namespace {

constexpr Color accentColor{1.0f, 1.0f, 0.9f, 1.0f};  // eyes, hands, feet and fuse cord
constexpr Color innerFlameColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color outerFlameColor{1.0f, 1.0f, 0.2f, 0.25f};
constexpr float fuseRadius = 0.1f;

// One run of the fuse cord: every segment before `endSegment` (and after the previous run) turns
// by `angle` degrees about (x, y, z) from the segment before it.
struct FuseBend {
    int endSegment;
    float angle;
    float x, y, z;
};

constexpr std::array<FuseBend, 5> fuseBends{{
    {4, 15.0f, 1.0f, 0.0f, 0.0f},
    {14, -10.0f, 1.0f, 0.5f, 0.0f},
    {20, 5.0f, 0.0f, -0.5f, 0.0f},
    {40, -7.0f, 0.0f, 0.5f, 1.0f},
    {60, -10.0f, 1.0f, 0.5f, 0.0f},
}};

constexpr int fuseSegments = fuseBends.back().endSegment;

GLenum shadeModel(int detailLevel)
{
    return detailLevel == 2 ? GL_SMOOTH : GL_FLAT;
}

const FuseBend& bendOf(int segment)
{
    for (const FuseBend& bend : fuseBends)
        if (segment < bend.endSegment) return bend;
    return fuseBends.back();
}

// Whole segments of cord to show for what is left of the fuse: its integer part, none once it
// is burnt below one segment, and never more than the cord has.
int segmentsShown(float fuse)
{
    if (!(fuse > 0.0f)) return 0;
    if (fuse >= fuseSegments) return fuseSegments;
    return static_cast<int>(fuse);
}

// Draws a fixed piece of the model (its key's variant is the detail level): from the window's
// display list at detail level 1, afresh otherwise. Replayed from lists, the wire frame and the
// smooth-shaded model came out slower on this GL than sent one by one; the flat-shaded one
// faster.
void drawBombPiece(const PieceKey& key, const std::function<void()>& draw)
{
    if (key.variant == 1)
        drawPiece(key, draw);
    else
        draw();
}

// A palm with four fingers; a carried object is drawn at the palm, turned 45 degrees about the
// hand's x axis.
void drawHand(float size, const Color& color, const Object* held)
{
    const int detailLevel = thisGame.detailLevel;
    AttribGuard lighting(GL_LIGHTING_BIT);
    frontMaterial(color);
    drawBombPiece({Piece::BombPalm, detailLevel, size}, [=] {
        Quadric quadric(detailLevel);
        gluSphere(quadric, size, 10, 10);
    });

    if (held) {
        MatrixGuard carried;
        glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
        drawObject(*held, LEFT_PLAYER);
    }

    drawBombPiece({Piece::BombFingers, detailLevel, size}, [=] {
        Quadric quadric(detailLevel);
        MatrixGuard fingers;
        glRotatef(60.0f, 1.0f, 0.0f, 0.0f);
        for (int n = 3; n >= 0; --n) {
            MatrixGuard finger;
            glRotated(n * 40.0, -1.0, 0.0, 0.0);
            glTranslatef(0.0f, -size, 0.0f);
            gluSphere(quadric, 0.35 * size, 3, 3);
        }
    });
}

// An oval upper arm in the body's material hanging down from the shoulder, the hand below it.
void drawArm(float width, float length, const Color& handColor, const Object* held)
{
    const int detailLevel = thisGame.detailLevel;
    MatrixGuard arm;
    drawBombPiece({Piece::BombUpperArm, detailLevel, width, length}, [=] {
        Quadric quadric(detailLevel);
        {
            MatrixGuard upperArm;
            glScalef(width, length, width);
            gluSphere(quadric, 1.0, 10, 10);
        }
        glTranslatef(0.0f, -length, 0.0f);
    });
    drawHand(width, handColor, held);
}

// A ball of a leg in the body's material with a flat foot reaching forward under it.
void drawLeg(float width, const Color& footColor)
{
    const int detailLevel = thisGame.detailLevel;
    MatrixGuard leg;
    drawBombPiece({Piece::BombLeg, detailLevel, width}, [=] {
        Quadric quadric(detailLevel);
        gluSphere(quadric, width, 10, 10);
        glTranslated(0.0, -width, width * 5 * 0.25);
        glScalef(0.6f, 0.3f, 1.0f);
    });
    AttribGuard lighting(GL_LIGHTING_BIT);
    frontMaterial(footColor);
    drawBombPiece({Piece::BombFoot, detailLevel, width}, [=] {
        Quadric quadric(detailLevel);
        gluSphere(quadric, 2.5 * width, 10, 10);
    });
}

void drawFuseCylinder(GLUquadric* quadric)
{
    gluCylinder(quadric, fuseRadius, fuseRadius, 0.2, 3, 1);
}

// A red core in a blended yellow glow that flickers between faint and bright.
void drawFlame(int detailLevel, unsigned char flash)
{
    drawBombPiece({Piece::BombInnerFlame, detailLevel}, [=] {
        Quadric quadric(detailLevel);
        frontMaterial(innerFlameColor);
        gluSphere(quadric, 1.5 * fuseRadius, 9, 9);
    });
    glEnable(GL_BLEND);
    if (flash)
        glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBombPiece({Piece::BombOuterFlame, detailLevel}, [=] {
        Quadric quadric(detailLevel);
        frontMaterial(outerFlameColor);
        gluSphere(quadric, 4 * fuseRadius, 9, 9);
    });
    glDisable(GL_BLEND);
}

// The cord grows from the holder along the same bent curve whatever its length, so a burning
// fuse shortens from its free end and the flame creeps towards the body.
void drawFuse(const Color& cordColor, int segments, bool lit, unsigned char flash)
{
    const int detailLevel = thisGame.detailLevel;
    AttribGuard lighting(GL_LIGHTING_BIT);
    glShadeModel(shadeModel(detailLevel));
    frontMaterial(cordColor);
    MatrixGuard cord;

    const int shown = segments < fuseSegments ? segments : fuseSegments;
    drawBombPiece({Piece::BombCord, detailLevel, static_cast<float>(shown)}, [=] {
        Quadric quadric(detailLevel);
        drawFuseCylinder(quadric);
        for (int i = 0; i < shown; ++i) {
            const FuseBend& bend = bendOf(i);
            glTranslatef(0.0f, 0.0f, 0.1f);
            glRotatef(bend.angle, bend.x, bend.y, bend.z);
            drawFuseCylinder(quadric);
        }
        glTranslatef(0.0f, 0.0f, 0.1f);
        gluDisk(quadric, 0.0, fuseRadius, 3, 1);
    });

    if (lit) drawFlame(detailLevel, flash);
}

// An oval eye on the front of the body, tilted 40 degrees up and to one side.
void drawEye(GLUquadric* quadric, double radius, float side)
{
    MatrixGuard eye;
    glRotatef(40.0f, -1.0f, side, 0.0f);
    glTranslated(0.0, 0.0, radius);
    glScalef(0.5f, 1.0f, 0.5f);
    gluSphere(quadric, radius / 3, 10, 10);
}

// Sides of the body: +1 is the bomb's left (+x when it faces +z), -1 its right. The limbs of the
// two sides swing against each other.
constexpr float LEFT_SIDE = 1.0f;
constexpr float RIGHT_SIDE = -1.0f;

void drawArmOnSide(const Bomb& bomb, float side, const Object* held)
{
    const double r = bomb.radius;
    MatrixGuard shoulder;
    glRotatef(side * bomb.armAngle, -1.0f, 0.0f, 0.0f);
    glRotatef(20.0f, 0.0f, 0.0f, side);
    glTranslated(side * r, -r / 1.5, 0.0);
    drawArm(static_cast<float>(0.2 * r), static_cast<float>(0.5 * r), accentColor, held);
}

void drawLegOnSide(const Bomb& bomb, float side)
{
    const double r = bomb.radius;
    MatrixGuard hip;
    glRotatef(side * bomb.legAngle, -1.0f, 0.0f, 0.0f);
    glTranslated(side * r / 3, -r, 0.0);
    drawLeg(static_cast<float>(0.2 * r), accentColor);
}

// The body with its nose and eyes, in the body material current at the call.
void drawHead(float radius)
{
    const int detailLevel = thisGame.detailLevel;
    drawBombPiece({Piece::BombHead, detailLevel, radius}, [=] {
        Quadric quadric(detailLevel);
        gluSphere(quadric, radius, 10, 10);
        {
            MatrixGuard nose;
            glTranslated(0.0, 0.0, radius);
            gluSphere(quadric, radius / 5.0, 10, 10);
        }
        AttribGuard eyeMaterial(GL_LIGHTING_BIT);
        frontMaterial(accentColor);
        drawEye(quadric, radius, 0.5f);
        drawEye(quadric, radius, -0.5f);
    });
}

// The holder leans back from the top of the head; the fuse grows from its lid.
void drawFuseHolder(const Bomb& bomb, unsigned char flash)
{
    const int detailLevel = thisGame.detailLevel;
    const float radius = bomb.radius;
    MatrixGuard holder;
    drawBombPiece({Piece::BombFuseHolder, detailLevel, radius}, [=] {
        Quadric quadric(detailLevel);
        const double r = radius;
        glRotatef(-110.0f, 1.0f, 0.0f, 0.0f);
        gluCylinder(quadric, r / 6, r / 6, r + r / 5, 10, 1);
        glTranslated(0.0, 0.0, r + r / 5);
        gluDisk(quadric, 0.0, r / 6, 10, 1);
    });
    drawFuse(accentColor, segmentsShown(bomb.fuse), bomb.burning != 0, flash);
}

}  // namespace

void drawBomb(const Bomb& bomb, unsigned char flash)
{
    const int detailLevel = thisGame.detailLevel;
    MatrixGuard placed;
    glTranslatef(bomb.x, bomb.y, bomb.z);
    glRotatef(bomb.heading, 0.0f, 1.0f, 0.0f);

    AttribGuard bodyMaterial(GL_LIGHTING_BIT);
    glShadeModel(shadeModel(detailLevel));
    frontMaterial(bomb.color);
    material(GL_FRONT, GL_SPECULAR, bomb.color);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);

    drawHead(bomb.radius);
    drawArmOnSide(bomb, LEFT_SIDE, bomb.leftHand);
    drawArmOnSide(bomb, RIGHT_SIDE, bomb.rightHand);
    drawLegOnSide(bomb, LEFT_SIDE);
    drawLegOnSide(bomb, RIGHT_SIDE);
    drawFuseHolder(bomb, flash);
}
