// The item models (detonator, scissors, match), checked on the geometry that reaches the GL in
// feedback mode, taken back to world coordinates: where each model stands in the maze and in a
// hand, its material colours, its pieces, and which faces show from where.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draw/items.h"
#include "game/detonator.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/match.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "game/scissors.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double EPS = 1e-3;

struct Point {
    double x, y, z;
};

Point operator-(const Point& a, const Point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point cross(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Point& a, const Point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double length(const Point& a)
{
    return std::sqrt(dot(a, a));
}

struct WorldVertex {
    Point p;
    std::array<float, 4> color;
};

struct WorldPrimitive {
    GLenum token;
    std::vector<WorldVertex> vertices;
};

using Primitives = std::vector<WorldPrimitive>;

// What a draw must leave behind as it found it: the transform, both stacks, the material.
struct GlState {
    std::array<GLfloat, 16> modelview{};
    GLint modelviewDepth = 0;
    GLint attribDepth = 0;
    GLint shadeModel = 0;
    std::array<std::array<GLfloat, 4>, 4> material{};
    GLfloat shininess = 0;

    static GlState read()
    {
        GlState s;
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
        glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
        const GLenum names[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
        for (int i = 0; i < 4; ++i) glGetMaterialfv(GL_FRONT, names[i], s.material[i].data());
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
        return s;
    }
    bool operator==(const GlState& o) const
    {
        return modelview == o.modelview && modelviewDepth == o.modelviewDepth &&
               attribDepth == o.attribDepth && shadeModel == o.shadeModel &&
               material == o.material && shininess == o.shininess;
    }
};

// Runs `draw` in feedback mode and takes every vertex back to world coordinates through the
// current camera. The draw must leave the GL state as it found it.
Primitives captureWorld(const std::function<void()>& draw)
{
    const WindowToWorld toWorld;

    const GlState before = GlState::read();
    const std::vector<FeedbackPrimitive> prims = captureFeedback(draw);
    EXPECT_TRUE(GlState::read() == before) << "the draw left the transform or material changed";

    Primitives out;
    for (const FeedbackPrimitive& prim : prims) {
        WorldPrimitive w{prim.token, {}};
        for (const FeedbackPrimitive::Vertex& v : prim.vertices) {
            const auto world = toWorld(v);
            const Point p{world[0], world[1], world[2]};
            w.vertices.push_back({p, v.color});
        }
        out.push_back(std::move(w));
    }
    return out;
}

// A parallel projection looking at `centre` from the given azimuth (degrees from +z towards
// +x) and elevation (degrees above the floor), `half` world units from the middle of the
// window to its top edge.
void parallelView(const Point& centre, double azimuth, double elevation, double half)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(TEST_WIDTH) / TEST_HEIGHT;
    glOrtho(-half * aspect, half * aspect, -half, half, 400.0, 600.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double az = azimuth * PI / 180.0;
    const double el = elevation * PI / 180.0;
    const Point toEye{std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
    gluLookAt(centre.x + 500.0 * toEye.x, centre.y + 500.0 * toEye.y, centre.z + 500.0 * toEye.z,
              centre.x, centre.y, centre.z, 0.0, 1.0, 0.0);
}

Point towardsViewer(double azimuth, double elevation)
{
    const double az = azimuth * PI / 180.0;
    const double el = elevation * PI / 180.0;
    return {std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
}

// No lights and a white ambient light: every vertex shows its material's ambient colour.
void showMaterialColours()
{
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
}

// One white light shining from the viewer and nothing else: a vertex is black exactly when
// its normal faces away from the viewer.
void headlight()
{
    const GLfloat black[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat fromViewer[] = {0, 0, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glMatrixMode(GL_MODELVIEW);
    MatrixGuard eyeSpace;
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
}

bool sameColour(const std::array<float, 4>& a, const Color& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > EPS) return false;
    return true;
}

bool allOfColour(const WorldPrimitive& prim, const Color& c)
{
    return std::all_of(prim.vertices.begin(), prim.vertices.end(),
                       [&](const WorldVertex& v) { return sameColour(v.color, c); });
}

struct Bounds {
    Point lo{1e30, 1e30, 1e30};
    Point hi{-1e30, -1e30, -1e30};
    int primitives = 0;

    void add(const WorldPrimitive& prim)
    {
        ++primitives;
        for (const WorldVertex& v : prim.vertices) {
            lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
            hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
        }
    }
};

Bounds boundsOf(const Primitives& prims, const std::function<bool(const WorldPrimitive&)>& keep)
{
    Bounds b;
    for (const WorldPrimitive& prim : prims)
        if (keep(prim)) b.add(prim);
    return b;
}

void expectBounds(const Bounds& b, const Point& lo, const Point& hi)
{
    EXPECT_NEAR(b.lo.x, lo.x, EPS);
    EXPECT_NEAR(b.lo.y, lo.y, EPS);
    EXPECT_NEAR(b.lo.z, lo.z, EPS);
    EXPECT_NEAR(b.hi.x, hi.x, EPS);
    EXPECT_NEAR(b.hi.y, hi.y, EPS);
    EXPECT_NEAR(b.hi.z, hi.z, EPS);
}

// Items are made by their create functions, then put where the test wants them.
Object* newDetonator()
{
    return CreateDetonator(LIME.data());
}
Object* newMatch()
{
    return CreateMatch();
}
Object* newScissors()
{
    return CreateScissors();
}

// An item lying in a list of its own, as in the maze, at (x, 0, z).
struct Lying {
    ObjectOwner list;
    Object* item;

    Lying(Object* obj, float x, float z) : item(obj)
    {
        item->x = x;
        item->y = 0.0f;
        item->z = z;
        linkList(&list, item);
    }
    ~Lying() { destroyObject(item); }
    Lying(const Lying&) = delete;
    Lying& operator=(const Lying&) = delete;
};

class ItemDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlState();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }
    void TearDown() override
    {
        glPopAttrib();
        resetGlState();
    }
};

using DetonatorDraw = ItemDraw;
using MatchDraw = ItemDraw;
using ScissorsDraw = ItemDraw;

const Color DETONATOR_LIME{LIME[0], LIME[1], LIME[2], 1.0f};
const Color GREY{0.5f, 0.5f, 0.5f, 1.0f};

TEST_F(DetonatorDraw, BoxPlungerAndWireStandAtItsPlace)
{
    const float x = 56.25f;
    const float z = 143.75f;
    Lying detonator(newDetonator(), x, z);
    showMaterialColours();
    glDisable(GL_CULL_FACE);
    parallelView({x, 0.8, z + 0.8}, 30, 35, 3);
    const Primitives prims = captureWorld([&] { drawDetonator(*detonator.item); });

    // The box in the player's colour at full strength: five faces, standing on the floor.
    const Bounds box = boundsOf(prims, [](const WorldPrimitive& p) {
        return allOfColour(p, DETONATOR_LIME);
    });
    EXPECT_EQ(box.primitives, 10);
    expectBounds(box, {x - 0.5, 0, z - 0.5}, {x + 0.5, 1, z + 0.5});

    // Everything else is grey: the plunger on top, and the wire on the floor.
    auto grey = [](const WorldPrimitive& p) { return allOfColour(p, GREY); };
    auto onFloor = [](const WorldPrimitive& p) {
        return std::all_of(p.vertices.begin(), p.vertices.end(),
                           [](const WorldVertex& v) { return std::fabs(v.p.y) <= 0.0625 + EPS; });
    };
    EXPECT_EQ(static_cast<int>(prims.size()),
              box.primitives + boundsOf(prims, grey).primitives);

    const Bounds plunger = boundsOf(prims, [&](const WorldPrimitive& p) {
        return grey(p) && !onFloor(p);
    });
    EXPECT_GT(plunger.primitives, 0);
    EXPECT_NEAR(plunger.lo.y, 1.0, EPS);
    EXPECT_NEAR(plunger.hi.y, 1.875, EPS);
    EXPECT_NEAR(plunger.lo.z, z - 0.5, EPS);
    EXPECT_NEAR(plunger.hi.z, z + 0.5, EPS);
    EXPECT_GE(plunger.lo.x, x - 0.125 - EPS);
    EXPECT_LE(plunger.hi.x, x + 0.125 + EPS);

    // Thirty segments of three faces, starting at the middle of the box's +z face.
    const Bounds wire = boundsOf(prims, [&](const WorldPrimitive& p) {
        return grey(p) && onFloor(p);
    });
    EXPECT_EQ(wire.primitives, 30 * 3 * 2);
    EXPECT_NEAR(wire.lo.z, z + 0.5, EPS);
    EXPECT_GT(wire.hi.z, z + 1.5);
}

TEST_F(MatchDraw, StandsUprightAtItsPlaceHeadFiveUnitsUp)
{
    const float x = 43.75f;
    const float z = 156.25f;
    Lying match(newMatch(), x, z);
    showMaterialColours();
    glDisable(GL_CULL_FACE);
    parallelView({x, 2.8, z}, 30, 20, 4);
    const Primitives prims = captureWorld([&] { drawMatch(*match.item); });

    const Color shaft{1.0f, 1.0f, 0.75f, 1.0f};
    const Color head{1.0f, 0.5f, 0.5f, 1.0f};
    const Color tip{0.8f, 0.8f, 0.8f, 1.0f};

    // The shaft, half a unit square, from the floor up to the head centre; no top face.
    const Bounds shaftBounds =
        boundsOf(prims, [&](const WorldPrimitive& p) { return allOfColour(p, shaft); });
    EXPECT_EQ(shaftBounds.primitives, 5 * 2);
    expectBounds(shaftBounds, {x - 0.25, 0, z - 0.25}, {x + 0.25, 5, z + 0.25});

    // The head: a ball of radius 0.5 centred 5 up, and a cone down to 3.5 above the floor.
    const Bounds headBounds =
        boundsOf(prims, [&](const WorldPrimitive& p) { return allOfColour(p, head); });
    EXPECT_GT(headBounds.primitives, 0);
    EXPECT_NEAR(headBounds.lo.y, 3.5, EPS);
    EXPECT_NEAR(headBounds.hi.y, 5.5, EPS);

    // The cap: a ball of radius 0.45 showing 0.05 above the head.
    int capVertices = 0;
    for (const WorldPrimitive& p : prims) {
        if (!allOfColour(p, tip)) continue;
        for (const WorldVertex& v : p.vertices) {
            EXPECT_NEAR(length(v.p - Point{x, 5.1, z}), 0.45, EPS);
            ++capVertices;
        }
    }
    EXPECT_GT(capVertices, 0);

    EXPECT_EQ(static_cast<int>(prims.size()),
              shaftBounds.primitives + headBounds.primitives +
                  boundsOf(prims, [&](const WorldPrimitive& p) { return allOfColour(p, tip); })
                      .primitives);
}

TEST_F(ScissorsDraw, HangOpenAtAQuarterSizeFiveUnitsUpFacingAlongZ)
{
    const float x = 81.25f;
    const float z = 118.75f;
    Lying scissors(newScissors(), x, z);
    showMaterialColours();
    glDisable(GL_CULL_FACE);

    // The same model whichever way it is seen from: it does not turn towards the viewer.
    const double azimuths[] = {0, 90, 200};
    Primitives first;
    for (double azimuth : azimuths) {
        SCOPED_TRACE(azimuth);
        parallelView({x, 5, z}, azimuth, 10, 4);
        const Primitives prims = captureWorld([&] { drawScissors(*scissors.item); });
        for (const WorldPrimitive& p : prims) EXPECT_TRUE(allOfColour(p, GREY));

        // The two blades are one shape turned over about the pivot line, 5 units up; the flat
        // sides face along z, a quarter of half a unit thick with the pivot.
        const Bounds all = boundsOf(prims, [](const WorldPrimitive&) { return true; });
        EXPECT_NEAR((all.lo.y + all.hi.y) / 2, 5.0, EPS);
        EXPECT_NEAR(all.lo.z, z - 0.0625, EPS);
        EXPECT_NEAR(all.hi.z, z + 0.0625, EPS);
        // The points: (9.5, 0.75) of each blade turned by 20 degrees, at a quarter size.
        const double a = 20 * PI / 180;
        EXPECT_NEAR(all.hi.x, x + 0.25 * (9.5 * std::cos(a) + 0.75 * std::sin(a)), EPS);

        if (first.empty()) {
            first = prims;
            continue;
        }
        ASSERT_EQ(prims.size(), first.size());
        for (size_t i = 0; i < prims.size(); ++i) {
            ASSERT_EQ(prims[i].vertices.size(), first[i].vertices.size());
            for (size_t j = 0; j < prims[i].vertices.size(); ++j)
                EXPECT_NEAR(length(prims[i].vertices[j].p - first[i].vertices[j].p), 0, EPS);
        }
    }
}

TEST_F(ScissorsDraw, TwoBladesOfEveryStripAndQuadAboutThePivot)
{
    glDisable(GL_CULL_FACE);
    parallelView({0, 0, 0}, 20, 30, 12);
    auto count = [](const std::function<void()>& draw) {
        return static_cast<int>(captureFeedback(draw).size());
    };
    const int ring = count([] { glutSolidTorus(0.25, 1.5, 10, 36); });
    const int pivot = count([] {
        Quadric quadric;
        gluSphere(quadric, 0.25, 18, 18);
    });
    ASSERT_GT(ring, 0);
    ASSERT_GT(pivot, 0);

    // Blade: front 5 quads, back 5, bevel 1, lower edge 6; shank: front 8, back 8, top edge 8,
    // bottom edge 7, closing quad 1. Each quad arrives as two triangles.
    const int bladeTriangles = 2 * (5 + 5 + 1 + 6 + 8 + 8 + 8 + 7 + 1);
    EXPECT_EQ(count([] {
                  AttribGuard lighting(GL_LIGHTING_BIT);
                  blade();
              }),
              bladeTriangles + ring);

    Lying scissors(newScissors(), 0.0f, 0.0f);
    EXPECT_EQ(count([&] { drawScissors(*scissors.item); }), pivot + 2 * (bladeTriangles + ring));
}

// A fixed view of the models, by azimuth and elevation in degrees.
struct ViewDir {
    double azimuth, elevation;
};

// Each item lying in the maze, as made by its create function.
struct ItemCase {
    const char* name;
    Object* (*make)();
    void (*draw)(const Object&);
    double centreHeight;  // of the view
};

std::string caseName(const ::testing::TestParamInfo<ItemCase>& info)
{
    return info.param.name;
}

void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemFaces : public ItemDraw, public ::testing::WithParamInterface<ItemCase> {};

// Every face is wound so that it shows from the side its normals point to: lit from the
// viewer, no face that shows is black. (Faces seen nearly edge-on are not judged: their
// smoothed corner normals may turn away.)
TEST_P(ItemFaces, EveryFaceThatShowsIsLitFromTheViewer)
{
    const ItemCase& item = GetParam();
    Lying lying(item.make(), 100.0f, 100.0f);
    int judged = 0;
    for (double azimuth : {20.0, 80.0, 140.0, 200.0, 260.0, 320.0}) {
        for (double elevation : {-60.0, -20.0, 25.0, 65.0}) {
            SCOPED_TRACE(::testing::Message() << "azimuth " << azimuth << " elevation " << elevation);
            parallelView({100, item.centreHeight, 100}, azimuth, elevation, 4);
            headlight();
            const Point toViewer = towardsViewer(azimuth, elevation);
            const Primitives prims = captureWorld([&] { item.draw(*lying.item); });
            ASSERT_FALSE(prims.empty());
            int dark = 0;
            for (const WorldPrimitive& p : prims) {
                if (p.token != GL_POLYGON_TOKEN || p.vertices.size() < 3) continue;
                const Point n = cross(p.vertices[1].p - p.vertices[0].p,
                                      p.vertices[2].p - p.vertices[0].p);
                if (length(n) < 1e-9 || dot(n, toViewer) / length(n) < 0.5) continue;
                ++judged;
                const bool lit = std::any_of(p.vertices.begin(), p.vertices.end(),
                                             [](const WorldVertex& v) {
                                                 return v.color[0] + v.color[1] + v.color[2] > 1e-3;
                                             });
                if (!lit) ++dark;
            }
            EXPECT_EQ(dark, 0);
        }
    }
    EXPECT_GT(judged, 0);
}

INSTANTIATE_TEST_SUITE_P(Detonator, ItemFaces,
                         ::testing::Values(ItemCase{"Detonator", newDetonator, drawDetonator, 0.8}),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Match, ItemFaces,
                         ::testing::Values(ItemCase{"Match", newMatch, drawMatch, 2.8}), caseName);
INSTANTIATE_TEST_SUITE_P(Scissors, ItemFaces,
                         ::testing::Values(ItemCase{"Scissors", newScissors, drawScissors, 5.0}),
                         caseName);

// The box-shaped part of an item (the detonator's box, the match's shaft) with its colour and
// how many of its triangles show from each view.
struct BoxCase {
    const char* name;
    Object* (*make)();
    void (*draw)(const Object&);
    Color color;
    double centreHeight;
    std::vector<std::pair<ViewDir, int>> seen;
};

std::string boxCaseName(const ::testing::TestParamInfo<BoxCase>& info)
{
    return info.param.name;
}

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class ItemBox : public ItemDraw, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ItemBox, ShowsOnlyTheFacesTurnedToTheViewer)
{
    const BoxCase& item = GetParam();
    Lying lying(item.make(), 100.0f, 100.0f);
    showMaterialColours();
    for (const auto& [view, triangles] : item.seen) {
        SCOPED_TRACE(::testing::Message()
                     << "azimuth " << view.azimuth << " elevation " << view.elevation);
        parallelView({100, item.centreHeight, 100}, view.azimuth, view.elevation, 4);
        const Primitives prims = captureWorld([&] { item.draw(*lying.item); });
        EXPECT_EQ(boundsOf(prims, [&](const WorldPrimitive& p) { return allOfColour(p, item.color); })
                      .primitives,
                  triangles);
    }
}

// From above the detonator shows its lid and two sides, from below only the two sides (it has
// no bottom). The match's shaft has no top (it ends inside the head) but a bottom.
INSTANTIATE_TEST_SUITE_P(
    Detonator, ItemBox,
    ::testing::Values(BoxCase{"Detonator", newDetonator, drawDetonator, DETONATOR_LIME, 0.8,
                              {{{45, 40}, 6}, {{225, 40}, 6}, {{45, -40}, 4}, {{135, -70}, 4}}}),
    boxCaseName);
INSTANTIATE_TEST_SUITE_P(
    Match, ItemBox,
    ::testing::Values(BoxCase{"Match", newMatch, drawMatch, {1.0f, 1.0f, 0.75f, 1.0f}, 2.8,
                              {{{45, 40}, 4}, {{225, 40}, 4}, {{45, -40}, 6}, {{135, -70}, 6}}}),
    boxCaseName);

// A carried item is drawn relative to the hand's transform, whatever its own position says:
// the match with its head 5 units along the hand's y axis, the detonator hanging half its
// size below the hand. Lying at the origin of the same transform gives the same model, moved
// by `handDrop` along y.
struct CarriedCase {
    const char* name;
    Object* (*make)();
    void (*draw)(const Object&);
    float handDrop;
};

std::string carriedCaseName(const ::testing::TestParamInfo<CarriedCase>& info)
{
    return info.param.name;
}

void PrintTo(const CarriedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CarriedItem : public ItemDraw, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedItem, FollowsTheHandsTransform)
{
    const CarriedCase& item = GetParam();
    std::unique_ptr<Object> carried(item.make());
    carried->x = 999.0f;
    carried->z = -999.0f;
    Lying atOrigin(item.make(), 0.0f, 0.0f);

    parallelView({0, 0, 0}, 30, 20, 8);
    auto hand = [] {
        glTranslatef(1.0f, 2.0f, -1.5f);
        glRotatef(35.0f, 1.0f, 1.0f, 0.0f);
        glRotatef(-50.0f, 0.0f, 0.0f, 1.0f);
    };
    const Primitives inHand = captureWorld([&] {
        MatrixGuard matrix;
        hand();
        item.draw(*carried.get());
    });
    const Primitives lying = captureWorld([&] {
        MatrixGuard matrix;
        hand();
        glTranslatef(0.0f, item.handDrop, 0.0f);
        item.draw(*atOrigin.item);
    });
    ASSERT_FALSE(inHand.empty());
    ASSERT_EQ(inHand.size(), lying.size());
    for (size_t i = 0; i < inHand.size(); ++i) {
        ASSERT_EQ(inHand[i].vertices.size(), lying[i].vertices.size());
        for (size_t j = 0; j < inHand[i].vertices.size(); ++j)
            ASSERT_NEAR(length(inHand[i].vertices[j].p - lying[i].vertices[j].p), 0, EPS)
                << "primitive " << i << " vertex " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Detonator, CarriedItem,
                         ::testing::Values(CarriedCase{"Detonator", newDetonator, drawDetonator,
                                                       -0.5f}),
                         carriedCaseName);
INSTANTIATE_TEST_SUITE_P(Match, CarriedItem,
                         ::testing::Values(CarriedCase{"Match", newMatch, drawMatch, 0.0f}),
                         carriedCaseName);

}  // namespace
