// The bomb model: which bombs are drawn, how much fuse cord and flame a bomb shows, how a lit
// fuse burns while its bomb is drawn, the detail levels, the carried objects and the body colour.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "draw/bomb_draw.h"
#include "draw/items.h"
#include "game/bomb.h"
#include "game/sight.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/object.h"
#include "base/options.h"
#include "test_support.h"

namespace {

// What a carried object saw when the bomb asked it to draw itself.
struct HeldDraw {
    const Object* object;
    std::array<GLfloat, 16> modelview;
    GLint shadeModel;
};

std::vector<HeldDraw> heldDraws;

void recordHeldDraw(const Object& held, int)
{
    const Object* obj = &held;
    HeldDraw seen{obj, {}, 0};
    glGetFloatv(GL_MODELVIEW_MATRIX, seen.modelview.data());
    glGetIntegerv(GL_SHADE_MODEL, &seen.shadeModel);
    heldDraws.push_back(seen);
}

// A carried object whose drawing is recorded (setObjectDrawing) instead of drawn.
Object heldObject()
{
    return Object{};
}

Bomb testBomb(float fuse, bool lit)
{
    Bomb bomb;
    bomb.radius = 1.8f;
    bomb.color = {0.0f, 0.0f, 1.0f, 1.0f};
    bomb.fuse = fuse;
    bomb.fullFuse = 60;
    bomb.burnRate = 1.0f;
    bomb.burning = lit ? 1 : 0;
    return bomb;
}

// Draws the bomb in a view centred on it.
void drawAt(const Bomb& bomb)
{
    drawBomb(bomb, 0);
}

long primitives(const std::function<void()>& draw)
{
    return static_cast<long>(captureFeedback(draw).size());
}

class BombModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDetailLevel = thisGame.detailLevel;
        thisGame.detailLevel = 1;
        heldDraws.clear();
        resetGlState();
        // Every face counts in feedback, whichever way it faces; the whole bomb with a full
        // fuse stays inside the view.
        glDisable(GL_CULL_FACE);
        lookAt(0.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f);
        clock.now = 1000;
    }
    void TearDown() override
    {
        thisGame.detailLevel = savedDetailLevel;
        glEnable(GL_CULL_FACE);
    }

    TestClock clock;
    int savedDetailLevel = 1;
};

TEST_F(BombModel, FuseShowsItsWholeSegmentsAndAFlameWhileLit)
{
    // One cord segment and the two flame spheres, drawn on their own for reference.
    const long perSegment = primitives([] {
        Quadric quadric(1);
        MatrixGuard sideways;
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        gluCylinder(quadric, 0.1, 0.1, 0.2, 3, 1);
    });
    const long flame = primitives([] {
        Quadric quadric(1);
        gluSphere(quadric, 0.15, 9, 9);
        gluSphere(quadric, 0.4, 9, 9);
    });
    ASSERT_GT(perSegment, 0);
    ASSERT_GT(flame, 0);

    // No time passes on the clock, so lit fuses keep their length while drawn.
    Bomb bare = testBomb(0.0f, false);
    const long base = primitives([&] { drawAt(bare); });

    struct Case {
        const char* name;
        float fuse;
        bool lit;
        int segments;
    };
    const Case cases[] = {
        {"full fuse", 60.0f, false, 60},
        {"longer than the cord", 75.0f, false, 60},
        {"part of a segment left over", 3.9f, false, 3},
        {"exactly one segment", 1.0f, false, 1},
        {"just under one segment", 0.99f, false, 0},
        {"burnt below zero", -2.5f, false, 0},
        {"lit full fuse", 60.0f, true, 60},
        {"lit, a few segments", 3.9f, true, 3},
        {"lit, under one segment", 0.5f, true, 0},
        {"lit, burnt below zero", -4.0f, true, 0},
        {"lit, burnt far below zero", -1.0e12f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bomb bomb = testBomb(c.fuse, c.lit);
        const long count = primitives([&] { drawAt(bomb); });
        EXPECT_EQ(count - base, c.segments * perSegment + (c.lit ? flame : 0));
        EXPECT_EQ(bomb.fuse, c.fuse);
    }
}

// A bomb shows in a view when it is visible and its body reaches into the view circle; the
// drawing itself leaves the fuse as it is.
TEST_F(BombModel, BombsShowInAViewCircleThatTheirBodyReachesIntoAndTheDrawingBurnsNothing)
{
    // View radius 8 and bomb radius 2: a bomb shows while its centre is closer than 10.
    struct Case {
        const char* name;
        bool visible;
        std::array<float, 3> viewPoint;
        bool shown;
    };
    const Case cases[] = {
        {"well inside", true, {9.5f, 0.0f, 0.0f}, true},
        {"just inside, diagonally", true, {5.9f, 0.0f, 7.9f}, true},
        {"hidden", false, {0.0f, 0.0f, 0.0f}, false},
        {"exactly view radius + radius away", true, {6.0f, 0.0f, 8.0f}, false},
        {"straight above, out of reach", true, {0.0f, 10.5f, 0.0f}, false},
        {"far away", true, {0.0f, 0.0f, 300.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bomb bomb = testBomb(30.0f, true);
        bomb.radius = 2.0f;
        bomb.visible = c.visible ? 1 : 0;
        ViewCircle circle;
        circle.fcX = c.viewPoint[0];
        circle.fcY = c.viewPoint[1];
        circle.fcZ = c.viewPoint[2];
        circle.radius = 8.0f;
        EXPECT_EQ(inCircle(bomb, circle), c.shown);
        clock.now += 2000;
        EXPECT_GT(primitives([&] { drawAt(bomb); }), 0);
        EXPECT_FLOAT_EQ(bomb.fuse, 30.0f);
    }
}

TEST_F(BombModel, DetailLevelChoosesLinesOrSolidsAndTheStateIsRestored)
{
    struct Case {
        int detailLevel;
        bool lines;
        GLint shadeModel;
    };
    const Case cases[] = {{0, true, GL_FLAT}, {1, false, GL_FLAT}, {2, false, GL_SMOOTH}};

    setObjectDrawing(recordHeldDraw);
    struct Restore {
        ~Restore() { setObjectDrawing(nullptr); }
    } restore;
    Object detonator = heldObject();
    Object match = heldObject();
    const Color before{0.3f, 0.4f, 0.5f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detailLevel);
        thisGame.detailLevel = c.detailLevel;
        glShadeModel(GL_SMOOTH);
        frontMaterial(before);
        material(GL_FRONT, GL_SPECULAR, before);
        GLint matrixDepth = 0;
        GLint attribDepth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
        std::array<GLfloat, 16> matrix{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());

        Bomb bomb = testBomb(20.0f, true);
        bomb.leftHand = &detonator;
        bomb.rightHand = &match;
        heldDraws.clear();
        int lines = 0;
        int polygons = 0;
        for (const FeedbackPrimitive& p : captureFeedback([&] { drawAt(bomb); })) {
            if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) ++lines;
            if (p.token == GL_POLYGON_TOKEN) ++polygons;
        }
        EXPECT_EQ(lines > 0, c.lines);
        EXPECT_EQ(polygons > 0, !c.lines);
        ASSERT_EQ(heldDraws.size(), 2u);
        EXPECT_EQ(heldDraws[0].shadeModel, c.shadeModel);

        GLint value = 0;
        glGetIntegerv(GL_SHADE_MODEL, &value);
        EXPECT_EQ(value, GL_SMOOTH);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &value);
        EXPECT_EQ(value, matrixDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &value);
        EXPECT_EQ(value, attribDepth);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        std::array<GLfloat, 16> matrixAfter{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter.data());
        EXPECT_EQ(matrixAfter, matrix);
        Color diffuse{};
        Color specular{};
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse.data());
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
        EXPECT_EQ(diffuse, before);
        EXPECT_EQ(specular, before);
    }
}

TEST_F(BombModel, CarriedObjectsAreDrawnInTheHandsAndSwingWithTheArms)
{
    setObjectDrawing(recordHeldDraw);
    struct Restore {
        ~Restore() { setObjectDrawing(nullptr); }
    } restore;
    Object detonator = heldObject();
    Object match = heldObject();
    Bomb bomb = testBomb(60.0f, false);
    bomb.leftHand = &detonator;
    bomb.rightHand = &match;
    const float r = bomb.radius;

    // Where each carried object is drawn, in the bomb's own frame: centre at the origin,
    // facing +z, the left hand on +x.
    const auto drawHolding = [&](float armAngle) {
        bomb.armAngle = armAngle;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        heldDraws.clear();
        drawAt(bomb);
        EXPECT_EQ(heldDraws.size(), 2u);
        if (heldDraws.size() == 2) {
            EXPECT_EQ(heldDraws[0].object, &detonator);  // the left hand holds slot 1
            EXPECT_EQ(heldDraws[1].object, &match);
        }
    };

    drawHolding(0.0f);
    ASSERT_EQ(heldDraws.size(), 2u);
    const std::array<GLfloat, 16> left = heldDraws[0].modelview;
    const std::array<GLfloat, 16> right = heldDraws[1].modelview;
    // At rest the hands hang out to the sides below the body, mirror images of each other.
    EXPECT_GT(left[12], r);
    EXPECT_NEAR(right[12], -left[12], 1e-5);
    EXPECT_LT(left[13], -r / 1.5f);
    EXPECT_NEAR(right[13], left[13], 1e-5);
    EXPECT_NEAR(left[14], 0.0f, 1e-5);
    EXPECT_NEAR(right[14], 0.0f, 1e-5);
    // A carried object is turned 45 degrees about the hand's x axis.
    EXPECT_NEAR(left[10], std::cos(M_PI / 4), 1e-5);
    EXPECT_NEAR(right[10], std::cos(M_PI / 4), 1e-5);

    // The arms swing about the shoulders' x axis against each other, the left one forward for
    // a positive angle.
    for (const float swing : {30.0f, -45.0f}) {
        SCOPED_TRACE(swing);
        drawHolding(swing);
        ASSERT_EQ(heldDraws.size(), 2u);
        const double radians = swing * M_PI / 180.0;
        const double hang = -left[13];
        for (const auto& [seen, angle] : {std::pair{heldDraws[0].modelview, radians},
                                           std::pair{heldDraws[1].modelview, -radians}}) {
            EXPECT_NEAR(std::fabs(seen[12]), left[12], 1e-5);
            EXPECT_NEAR(-seen[13], hang * std::cos(angle), 1e-5);
            EXPECT_NEAR(seen[14], hang * std::sin(angle), 1e-5);
        }
    }
}

TEST_F(BombModel, BodyShowsInThePlayersColour)
{
    const auto bluePixels = [](const std::vector<unsigned char>& rgb) {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] < 12 && rgb[i + 1] < 12 && rgb[i + 2] >= 40) ++n;
        return n;
    };
    glEnable(GL_CULL_FACE);
    lookAt(0.0f, 2.0f, 12.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(bluePixels(readPixels()), 0);

    Bomb bomb = testBomb(60.0f, false);  // a pure blue player
    drawAt(bomb);
    // The body is about 150 pixels across from here; the eyes and limbs cover a little of it.
    EXPECT_GT(bluePixels(readPixels()), 8000);
}

}  // namespace
