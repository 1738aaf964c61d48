// The explosion's drawing: the growing bubble, the particle generations with their random
// draws from the game's shared sequence, the sparks, and the end of the explosion after its
// last draw. Geometry is checked in feedback mode, taken back to world coordinates.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "game/bomb.h"
#include "base/clock.h"
#include "draw/items.h"
#include "game/explosion.h"
#include "gl_support.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/random.h"
#include "game/scissors.h"
#include "game/sparks.h"
#include "game/world.h"

namespace {

constexpr double EPS = 1e-3;

struct Point {
    double x, y, z;
    std::array<float, 4> color;
};

struct Capture {
    std::vector<Point> points;        // in the order drawn
    std::vector<Point> polygonCorners;
};

// Runs `draw` in feedback mode under the current camera and takes every point and polygon
// corner back to world coordinates.
Capture capture(const std::function<void()>& draw)
{
    const WindowToWorld toWorld;

    Capture out;
    for (const FeedbackPrimitive& prim : captureFeedback(draw)) {
        for (const FeedbackPrimitive::Vertex& v : prim.vertices) {
            const auto world = toWorld(v);
            const Point p{world[0], world[1], world[2], v.color};
            (prim.token == GL_POINT_TOKEN ? out.points : out.polygonCorners).push_back(p);
        }
    }
    return out;
}

// Looks down on (cx, 0, cz) from above and to the side with a parallel projection wide enough
// for a whole explosion.
void overview(double cx, double cz)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-160, 160, -120, 120, 200, 800);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(cx + 300, 400, cz + 200, cx, 0, cz, 0, 1, 0);
}

double horizontal(const Point& p, double cx = 0, double cz = 0)
{
    return std::hypot(p.x - cx, p.z - cz);
}

// One generation's sparks alone, drawn as the explosion's drawing sends them, its draws taken
// from the shared sequence where it stands and the sequence moved on past them, as a view's step
// would (the streams carry on from the latest generation 0 drawn here); the material changes are
// kept to the call.
SparkWalker& walker()
{
    static SparkWalker kept;
    return kept;
}

void genesis(int g, int frames)
{
    walker().drawFrom(saveGameRandom());
    drawSparkGeneration(walker(), g, frames);
    restoreGameRandom(walker().sequence());
}

void generation(int g, int frames)
{
    AttribGuard lighting(GL_LIGHTING_BIT);
    genesis(g, frames);
}

// One frame of the explosion in the left view: the view's step, then the drawing.
void frameOf(Explosion* explosion)
{
    stepExplosion(*explosion, LEFT_PLAYER, gameClock());
    drawExplosion(*explosion, explosion->pictures[LEFT_PLAYER]);
}

Bomb bombAt(float x, float z)
{
    Bomb bomb;
    bomb.radius = 1.8f;
    bomb.x = x;
    bomb.z = z;
    return bomb;
}

class ExplosionDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlState();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        gameSrand(2024);
        // A thirtieth of a second and more passes between drawings, so every drawing grows.
        setGameClock([this] { return clockMillis += 34; });
    }
    void TearDown() override
    {
        setGameClock([] { return 0; });
        glPopAttrib();
        resetGlState();
    }

    // An explosion lying in the maze list, released with the test unless it ended itself.
    Explosion* newExplosion(float x, float z)
    {
        Bomb bomb = bombAt(x, z);
        Explosion* explosion = CreateExplosion(&bomb);
        linkList(&maze, explosion);
        return explosion;
    }
    ~ExplosionDraw() override
    {
        while (maze.head) {
            Object* obj = maze.head;
            unlinkList(&maze, obj);
            delete obj;
        }
    }

    Maze maze;
    int clockMillis = 0;
};

TEST_F(ExplosionDraw, FirstDrawShowsTheBubbleAlone)
{
    Explosion* explosion = newExplosion(60.0f, 80.0f);
    overview(60, 80);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);

    const long drawsBefore = gameRandCalls();
    const Capture first = capture([&] { frameOf(explosion); });
    EXPECT_EQ(gameRandCalls(), drawsBefore);
    EXPECT_TRUE(first.points.empty());
    EXPECT_FLOAT_EQ(explosion->radius, 2.05f);

    // The bubble: every corner on a sphere of the new radius round the bomb's place on the
    // floor, in the translucent orange of the bubble.
    ASSERT_FALSE(first.polygonCorners.empty());
    for (const Point& p : first.polygonCorners) {
        EXPECT_NEAR(std::sqrt(std::pow(p.x - 60, 2) + p.y * p.y + std::pow(p.z - 80, 2)), 2.05,
                    EPS);
        EXPECT_NEAR(p.color[0], 1.0, EPS);
        EXPECT_NEAR(p.color[1], 0.5, EPS);
        EXPECT_NEAR(p.color[2], 0.2, EPS);
        EXPECT_NEAR(p.color[3], 0.2, EPS);
    }

    // Blending is switched off again and the transform and material are as they were.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat emission[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_EQ(emission[0] + emission[1] + emission[2], 0.0f);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);  // the fixture's own
}

// The generations of a draw: the first draw has none, then one more every 0.45 of a draw
// (the first two with generation 0 only). Generation 0 rings the explosion's centre on the
// floor, further out as the explosion ages.
TEST_F(ExplosionDraw, GenerationZeroRingsTheCentreFurtherOutWithAge)
{
    struct Case {
        int draw;
        double ringBase;
        size_t points;  // all generations of the draw, streams and sparks
    };
    const Case cases[] = {
        {2, 0.0, 200},
        {3, 0.0, 200},
        {4, 0.5, 300},   // generations 0 and 1; generation 1 has no sparks
        {25, 5.0, 2700}, // generations 0 to 10: 200 + 10 x 100 steps' ends, 1,500 sparks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Explosion* explosion = newExplosion(60.0f, 80.0f);
        for (int i = 1; i < c.draw; ++i) frameOf(explosion);
        overview(60, 80);
        const Capture drawn = capture([&] { frameOf(explosion); });
        ASSERT_EQ(drawn.points.size(), c.points);

        // Each stream's first step: from the ring on the floor straight out to twice as far
        // from the centre, half a unit up.
        for (size_t i = 0; i + 1 < 200; i += 2) {
            const Point& start = drawn.points[i];
            const Point& end = drawn.points[i + 1];
            const double r = horizontal(start, 60, 80);
            EXPECT_NEAR(start.y, 0.0, EPS);
            EXPECT_GE(r, c.ringBase - EPS);
            EXPECT_LE(r, c.ringBase + 1 + EPS);
            EXPECT_NEAR(end.y, 0.5, EPS);
            EXPECT_NEAR(end.x - 60, 2 * (start.x - 60), EPS);
            EXPECT_NEAR(end.z - 80, 2 * (start.z - 80), EPS);
        }
        unlinkList(&maze, explosion);
        delete explosion;
    }
}

// Each generation takes a fixed number of values from the shared random sequence, which the
// next maze goes on from: 7 per stream in generation 0; 6 per stream and 7 per spark later.
// Sparks come 100 for every 4 generations, rounded half up, on a dome of the generation's
// radius over the centre.
TEST_F(ExplosionDraw, EachGenerationDrawsItsStreamsAndADomeOfSparks)
{
    struct Case {
        int generation;
        size_t sparks;
    };
    const Case cases[] = {{1, 0},   {2, 100}, {5, 100},  {6, 200},
                          {9, 200}, {10, 300}, {13, 300}, {30, 800}};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -75, 75, 200, 800);
    lookAt(0, 300, 400, 0, 0, 0);

    long before = gameRandCalls();
    const Capture zero = capture([] { generation(0, 3); });
    EXPECT_EQ(gameRandCalls() - before, 700);
    EXPECT_EQ(zero.points.size(), 200u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        generation(0, 3);
        before = gameRandCalls();
        const Capture drawn = capture([&] { generation(c.generation, 3); });
        EXPECT_EQ(gameRandCalls() - before, static_cast<long>(600 + 7 * c.sparks));
        ASSERT_EQ(drawn.points.size(), 100 + c.sparks);

        const double g = c.generation;
        for (size_t i = 100; i < drawn.points.size(); ++i) {
            const Point& spark = drawn.points[i];
            const double r = horizontal(spark);
            EXPECT_LE(r, 0.875 * g + EPS);
            const double aboveDome = spark.y - std::sqrt(g * g - r * r);
            EXPECT_GE(aboveDome, -0.5 - EPS);
            EXPECT_LE(aboveDome, 0.5 + EPS);
        }
    }
}

// Within a draw, every stream goes on from where the previous generation left it, straight
// outwards along its own direction: up to 1.5 out and 0.5 up per step while the tilt is
// small, the tilt growing with the generation until late steps fall.
TEST_F(ExplosionDraw, StreamsStepOutwardsAlongTheirOwnDirections)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -75, 75, 200, 800);
    lookAt(0, 300, 400, 0, 0, 0);

    const Capture zero = capture([] { generation(0, 4); });
    ASSERT_EQ(zero.points.size(), 200u);
    std::vector<Point> ends;
    std::vector<std::array<double, 2>> directions;
    for (size_t i = 0; i < 200; i += 2) {
        const double r = horizontal(zero.points[i]);
        ASSERT_GE(r, 2.0 - EPS);
        ASSERT_LE(r, 3.0 + EPS);
        directions.push_back({zero.points[i].x / r, zero.points[i].z / r});
        ends.push_back(zero.points[i + 1]);
    }

    bool fell = false;
    for (int g = 1; g <= 26; ++g) {
        SCOPED_TRACE(g);
        const Capture drawn = capture([&] { generation(g, 4); });
        ASSERT_GE(drawn.points.size(), 100u);
        for (size_t s = 0; s < 100; ++s) {
            const Point& start = ends[s];
            const Point& end = drawn.points[s];
            const double dx = end.x - start.x;
            const double dz = end.z - start.z;
            const double out = dx * directions[s][0] + dz * directions[s][1];
            const double aside = dx * directions[s][1] - dz * directions[s][0];
            EXPECT_NEAR(aside, 0.0, EPS);
            EXPECT_GE(out, -0.5 - EPS);
            EXPECT_LE(out, 1.5 + EPS);
            const double up = end.y - start.y;
            EXPECT_LE(up, 0.5 + EPS);
            EXPECT_GE(up, -0.5 - EPS);
            if (g <= 15) {
                EXPECT_GE(up, -EPS);
            }
            if (up < -0.1) fell = true;
            ends[s] = end;
        }
    }
    EXPECT_TRUE(fell) << "late steps tilt past the horizontal";
}

// With no light at all a point shows only its emission: generation 0 sets each stream's
// colour as emission too; later generations and the sparks change only the ambient and
// diffuse colour (seen in the alpha), so they glow in the last colour of generation 0.
TEST_F(ExplosionDraw, StreamsGlowInTheColoursOfGenerationZero)
{
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    const GLfloat black[] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -75, 75, 200, 800);
    lookAt(0, 300, 400, 0, 0, 0);

    const Capture drawn = capture([] {
        AttribGuard lighting(GL_LIGHTING_BIT);
        genesis(0, 2);
        genesis(1, 2);
        genesis(2, 2);
    });
    // Later generations send each step's end alone: its start is the previous step's end.
    ASSERT_EQ(drawn.points.size(), 200u + 100u + 200u);
    for (size_t i = 0; i < 200; i += 2) {
        const auto& c = drawn.points[i].color;
        EXPECT_EQ(c, drawn.points[i + 1].color);
        EXPECT_GE(c[0], 0.4 - EPS);
        EXPECT_LE(c[0], 1.0 + EPS);
        EXPECT_GE(c[1], 0.1 - EPS);
        EXPECT_LE(c[1], 0.6 + EPS);
        EXPECT_LE(c[2], 0.05 + EPS);
        EXPECT_GE(c[3], 0.5 - EPS);
    }
    const auto& last = drawn.points[199].color;
    for (size_t i = 200; i < drawn.points.size(); ++i) {
        const auto& c = drawn.points[i].color;
        EXPECT_NEAR(c[0], last[0], EPS);
        EXPECT_NEAR(c[1], last[1], EPS);
        EXPECT_NEAR(c[2], last[2], EPS);
        // Streams take alphas from 0.5, sparks from 0.7; the first spark keeps the colour of
        // the last stream.
        EXPECT_GE(c[3], (i <= 400 ? 0.5 : 0.7) - EPS);
    }
}

// The particles take the shared sequence in a fixed order, so that a round's explosion always
// leaves the same sequence to the next maze. Generation 0, per stream: ring offset, direction,
// tilt, then red, green, blue, alpha. Later generations, per stream: step, tilt, then the four
// colour parts; per spark: angle, distance, height jitter, then the colour of the next spark.
TEST_F(ExplosionDraw, ParticlesTakeTheSequenceInItsOrder)
{
    constexpr double PI = 3.14159265358979323846;
    const unsigned int seed = 77;
    gameSrand(seed);
    std::vector<double> f(700 + 600 + 7 * 100 + 1);
    for (double& value : f) value = randomFraction();
    gameSrand(seed);

    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    const GLfloat black[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -75, 75, 200, 800);
    lookAt(0, 300, 400, 0, 0, 0);

    // Generation 0 of an explosion at frame 2: the ring lies 1 to 2 from the centre. With no
    // light the points show their emission, which generation 0 sets to the stream colour.
    const Capture zero = capture([] { generation(0, 2); });
    ASSERT_EQ(zero.points.size(), 200u);
    for (size_t i : {size_t{0}, size_t{1}, size_t{57}, size_t{99}}) {
        SCOPED_TRACE(i);
        const double* v = &f[7 * i];
        const double colR = v[0] + 1.0;
        const double phi = 2 * PI * v[1];
        const Point& start = zero.points[2 * i];
        const Point& end = zero.points[2 * i + 1];
        EXPECT_NEAR(start.x, colR * std::cos(phi), EPS);
        EXPECT_NEAR(start.z, colR * std::sin(phi), EPS);
        EXPECT_NEAR(end.x, 2 * colR * std::cos(phi), EPS);
        EXPECT_NEAR(end.y, 0.5, EPS);
        const std::array<double, 4> color{0.4 + 0.6 * v[3], 0.1 + 0.5 * v[4], 0.05 * v[5],
                                          0.5 + 0.5 * v[6]};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(start.color[k], color[k], EPS) << k;
    }

    // Generation 2 goes on from those streams. With the emission cleared and a white ambient
    // light the points show their own colours.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    const Capture two = capture([] {
        AttribGuard lighting(GL_LIGHTING_BIT);
        const GLfloat none[] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        genesis(2, 2);
    });
    ASSERT_EQ(two.points.size(), 200u);
    const double spread = 4 * 0.4 * PI / 180;
    for (size_t i : {size_t{0}, size_t{1}, size_t{57}, size_t{99}}) {
        SCOPED_TRACE(i);
        const double* v = &f[700 + 6 * i];
        const double theta = spread * v[1];
        const double phi = 2 * PI * f[7 * i + 1];
        const Point& start = zero.points[2 * i + 1];
        const Point& end = two.points[i];
        const double out = (end.x - start.x) * std::cos(phi) + (end.z - start.z) * std::sin(phi);
        EXPECT_NEAR(out, v[0] + 0.5 * std::sin(theta), EPS);
        EXPECT_NEAR(end.y - start.y, std::cos(theta) * v[0] * 0.5, EPS);
        const double red = 0.7 + 0.3 * v[2];
        const double green = 0.4 + 0.56 * v[3];
        const double blue = red > 0.9 && green > 0.75 ? green * v[4] : 0.1 * v[4];
        const std::array<double, 4> color{red, green, blue, 0.5 + 0.5 * v[5]};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(end.color[k], color[k], EPS) << k;
    }
    for (size_t j : {size_t{0}, size_t{1}, size_t{42}, size_t{99}}) {
        SCOPED_TRACE(j);
        const double* v = &f[1300 + 7 * j];
        const double a = 2 * PI * v[0];
        const double r = 1.4 * 1.25 * v[1];
        const Point& spark = two.points[100 + j];
        EXPECT_NEAR(spark.x, r * std::cos(a), EPS);
        EXPECT_NEAR(spark.y, v[2] - 0.5 + std::sqrt(4 - r * r), EPS);
        EXPECT_NEAR(spark.z, r * std::sin(a), EPS);
        if (j == 99) continue;
        const std::array<double, 4> next{0.8 + 0.2 * v[3], 0.5 + 0.5 * v[4], v[5], 0.7 + 0.3 * v[6]};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(two.points[101 + j].color[k], next[k], EPS) << k;
    }
    // The next maze goes on with the value after the last one the particles took.
    EXPECT_EQ(randomFraction(), f.back());
}

// With a bomb's radius of 1.8 the explosion lives for 68 draws: the last shows 31 generations
// and a bubble of radius 18.8, then it leaves the maze and only the other objects remain.
TEST_F(ExplosionDraw, EndsItselfAfterItsSixtyEighthDraw)
{
    Scissors* other = CreateScissors();
    linkList(&maze, other);
    Explosion* explosion = newExplosion(100.0f, 100.0f);
    ASSERT_EQ(maze.count, 2);

    for (int i = 1; i <= 67; ++i) frameOf(explosion);
    EXPECT_EQ(maze.count, 2);
    EXPECT_EQ(maze.head, explosion);
    EXPECT_NEAR(explosion->radius, 18.55, EPS);

    overview(100, 100);
    const Capture last = capture([&] { frameOf(explosion); });
    EXPECT_EQ(last.points.size(), 200u + 30u * 100u + 12000u);
    ASSERT_FALSE(last.polygonCorners.empty());
    for (const Point& p : last.polygonCorners)
        EXPECT_NEAR(std::sqrt(std::pow(p.x - 100, 2) + p.y * p.y + std::pow(p.z - 100, 2)), 18.8,
                    0.01);

    EXPECT_TRUE(explosion->ended);
    EXPECT_EQ(maze.count, 2) << "the next tick takes it out of the maze";
    removeEndedExplosions(&maze);
    EXPECT_EQ(maze.count, 1);
    EXPECT_EQ(maze.head, other);
    EXPECT_EQ(other->next, nullptr);
}

// A drawing that comes before the next growth step is due shows the same bubble and the same
// generations again, each particle drawn afresh; the next step then grows it as before.
TEST_F(ExplosionDraw, ADrawingBetweenStepsShowsTheSameGenerationsWithNewSparkle)
{
    Explosion* explosion = newExplosion(100.0f, 100.0f);
    for (int i = 0; i < 11; ++i) frameOf(explosion);  // a step at every drawing
    overview(100, 100);
    const Capture stepped = capture([&] { frameOf(explosion); });
    const float radius = explosion->radius;

    clockMillis -= 24;  // the next drawing comes 10 ms later
    const Capture again = capture([&] { frameOf(explosion); });
    EXPECT_EQ(explosion->radius, radius);
    ASSERT_EQ(again.points.size(), stepped.points.size());
    EXPECT_EQ(again.polygonCorners.size(), stepped.polygonCorners.size());
    int moved = 0;
    for (size_t i = 0; i < again.points.size(); ++i)
        if (std::fabs(again.points[i].x - stepped.points[i].x) > EPS) ++moved;
    EXPECT_GT(moved, static_cast<int>(again.points.size()) / 2);

    const Capture grown = capture([&] { frameOf(explosion); });  // 34 ms on: a step
    EXPECT_NEAR(explosion->radius, radius + 0.25f, EPS);
    EXPECT_GT(grown.points.size(), again.points.size());
}

// The view's step takes all the sparks' draws from the shared sequence; the drawing works the
// points out again from where they began, takes no draw itself, and sends the same picture every
// time it is drawn, whatever the other view drew in between.
TEST_F(ExplosionDraw, TheDrawingTakesNoDrawsAndShowsTheStepsPictureEveryTime)
{
    Explosion* explosion = newExplosion(100.0f, 100.0f);
    for (int i = 0; i < 21; ++i) frameOf(explosion);  // the next step shows generations 0 to 9
    const long before = gameRandCalls();
    stepExplosion(*explosion, LEFT_PLAYER, gameClock());
    EXPECT_EQ(gameRandCalls() - before, sparkDraws(explosion->shownFrame));
    EXPECT_EQ(gameRandCalls() - before, 700 + 9 * 600 + 7 * (4 * 100 + 4 * 200));
    stepExplosion(*explosion, RIGHT_PLAYER, gameClock());
    const GameRandomState stepped = saveGameRandom();

    overview(100, 100);
    const auto draw = [explosion](int player) {
        return capture([&] { drawExplosion(*explosion, explosion->pictures[static_cast<size_t>(player)]); });
    };
    const Capture left = draw(LEFT_PLAYER);
    const Capture right = draw(RIGHT_PLAYER);
    const Capture leftAgain = draw(LEFT_PLAYER);

    const GameRandomState now = saveGameRandom();
    EXPECT_EQ(now.calls, stepped.calls);
    EXPECT_EQ(now.front, stepped.front);
    EXPECT_TRUE(std::equal(std::begin(now.state), std::end(now.state), std::begin(stepped.state)));
    ASSERT_EQ(left.points.size(), 200u + 9 * 100u + 4 * 100u + 4 * 200u);
    ASSERT_EQ(leftAgain.points.size(), left.points.size());
    for (size_t i = 0; i < left.points.size(); ++i) {
        EXPECT_EQ(leftAgain.points[i].x, left.points[i].x) << i;
        EXPECT_EQ(leftAgain.points[i].y, left.points[i].y) << i;
        EXPECT_EQ(leftAgain.points[i].color, left.points[i].color) << i;
    }
    ASSERT_FALSE(right.points.empty());
    EXPECT_NE(right.points[0].x, left.points[0].x) << "each view's step took draws of its own";
}

// A later generation continues streams that generation 0 laid out; asked for before any
// generation 0 it draws nothing rather than reading streams that do not exist. (Run in a
// fresh process, where no explosion has been drawn yet.)
TEST(ExplosionDeathTest, LaterGenerationBeforeAnyGenerationZeroDrawsNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const long before = gameRandCalls();
            const std::vector<FeedbackPrimitive> drawn =
                captureFeedback([] { generation(3, 1); });
            std::exit(drawn.empty() && gameRandCalls() == before ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ExplosionDeathTest, ParticleArraysThatCannotBeHadEndTheGameWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The message goes to standard output; send it where the check can read it.
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            float* xs = nullptr;
            float* ys = nullptr;
            float* zs = nullptr;
            allocateParticles(&xs, &ys, &zs, -1);
        },
        ::testing::ExitedWithCode(1),
        "Could not allocate memory for particle position arrays!");
}

}  // namespace
