/*
 * Reproduces an older way of drawing explosions and maze walls, so that it can be swapped in
 * through the game's drawing seams. An explosion grows on each due draw and is drawn as a blended
 * bubble. Then each generation up to its shown frame adds point streams and sparks, using values
 * from the game's random sequence. Module-level arrays carry each stream's end point into the next
 * generation, so generation 0 must run before the later ones. Walls are sent one box at a time,
 * five faces per box. useReferenceDrawing installs or removes both paths and records the choice
 * for referenceDrawingUsed.
 */
#include "reference.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/angles.h"
#include "base/clock.h"
#include "game/explosion.h"
#include "draw/glutil.h"
#include "draw/items.h"
#include "draw/maze_draw.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/random.h"
#include "game/world.h"

namespace {

// ---- The explosion ----

constexpr double SPREAD_PER_GENERATION_SQUARED = 0.4 * PI / 180.0;
// Added to the bubble's radius on every draw in which the explosion grows.
constexpr double RADIUS_STEP = 0.25;
constexpr GLfloat STREAM_POINT_SIZE = 1.0f;
constexpr GLfloat SPARK_POINT_SIZE = 1.5f;
constexpr GLfloat STREAM_SHININESS = 100.0f;
constexpr Color bubbleColor{1.0f, 0.5f, 0.2f, 0.2f};

// Per-particle positions: start is where the next step begins and ends where it stops; generation
// 0 fills both, and later generations continue from them.
struct Streams {
    float x[numParticles], y[numParticles], z[numParticles];
};
Streams start;
Streams ends;
float phis[numParticles];
// Filled only by firstStreams, so every later generation keeps each stream on the direction it was
// given in generation 0.
double streamCos[numParticles];
double streamSin[numParticles];

float floatFraction()
{
    return static_cast<float>(randomFraction());
}

Color firstStreamColor()
{
    const double r1 = randomFraction();
    const double r2 = randomFraction();
    const double r3 = randomFraction();
    const double r4 = randomFraction();
    return {static_cast<float>(0.4 + 0.6 * r1), static_cast<float>(0.1 + 0.5 * r2),
            static_cast<float>(0.05 * r3), static_cast<float>(0.5 + 0.5 * r4)};
}

Color laterStreamColor()
{
    const float red = static_cast<float>(0.7 + (1.0 - 0.7) * randomFraction());
    const float green = static_cast<float>(0.4 + (0.96 - 0.4) * randomFraction());
    const double r3 = randomFraction();
    // Blue follows green only for the brightest reds and greens; otherwise it stays below 0.1. For
    // example, red 0.95, green 0.8 and r3 0.5 give blue 0.4.
    const float blue = static_cast<float>(red > 0.9 && green > 0.75 ? green * r3 : 0.1 * r3);
    const float alpha = static_cast<float>(0.5 + 0.5 * randomFraction());
    return {red, green, blue, alpha};
}

Color sparkColor()
{
    const double r1 = randomFraction();
    const double r2 = randomFraction();
    const double r3 = randomFraction();
    const double r4 = randomFraction();
    return {static_cast<float>(0.8 + (1.0 - 0.8) * r1), static_cast<float>(0.5 + 0.5 * r2),
            static_cast<float>(r3), static_cast<float>(0.7 + (1.0 - 0.7) * r4)};
}

// Collects one generation's points as parallel arrays, three floats of position and four of colour
// per point, so the drawCaching path can send them with a single glDrawArrays call.
struct PointBatch {
    std::vector<GLfloat> xyz;
    std::vector<GLfloat> rgba;

    void clear()
    {
        xyz.clear();
        rgba.clear();
    }
    void add(float x, float y, float z, const Color& c)
    {
        xyz.push_back(x);
        xyz.push_back(y);
        xyz.push_back(z);
        for (GLfloat part : c) rgba.push_back(part);
    }
    void send(const Color& last) const
    {
        if (!xyz.empty()) {
            GLfloat current[4];
            // The current colour is saved because drawing with a colour array leaves GL's current
            // colour undefined; it is restored after the draw.
            glGetFloatv(GL_CURRENT_COLOR, current);
            // Colour material makes each vertex colour act as ambient and diffuse material,
            // matching what the immediate path does with a material call per point.
            glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, xyz.data());
            glColorPointer(4, GL_FLOAT, 0, rgba.data());
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(xyz.size() / 3));
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            glColor4fv(current);
        }
        // Runs even for an empty batch, so the material afterwards is the last colour, just as the
        // immediate path leaves it.
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, last);
    }
};

PointBatch points;

// Each particle step is drawn as two points: where it starts and where it ends.
void emitStep(int i)
{
    glVertex3f(start.x[i], start.y[i], start.z[i]);
    glVertex3f(ends.x[i], ends.y[i], ends.z[i]);
}

void stepOn(int i)
{
    start.x[i] = ends.x[i];
    start.y[i] = ends.y[i];
    start.z[i] = ends.z[i];
}

// Always drawn in immediate mode, whatever drawCaching says. Particles start on a ring of radius
// ringBase to ringBase + 1; with frames 30, ringBase is 15 and the ring spans 15 to 16.
void firstStreams(float spread, double ringBase)
{
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i) {
        const float u = floatFraction();
        phis[i] = static_cast<float>(2.0 * PI * randomFraction());
        const float theta = spread * floatFraction();
        const float colR = static_cast<float>(u + ringBase);
        start.x[i] = colR * std::cos(phis[i]);
        start.y[i] = 0.0f;
        start.z[i] = colR * std::sin(phis[i]);
        const float d = colR + 0.5f * std::sin(theta);
        const double phi = phis[i];
        streamCos[i] = std::cos(phi);
        streamSin[i] = std::sin(phi);
        ends.x[i] = static_cast<float>(start.x[i] + d * streamCos[i]);
        // Rises by 0.5 cos(theta), so a small spread sends the first step almost straight up.
        ends.y[i] = static_cast<float>(0.5 * std::cos(static_cast<double>(theta)) + start.y[i]);
        ends.z[i] = static_cast<float>(start.z[i] + d * streamSin[i]);

        // Every particle sets its full material (emission, ambient and diffuse, specular,
        // shininess) before its points are emitted.
        const Color color = firstStreamColor();
        material(GL_FRONT_AND_BACK, GL_EMISSION, color);
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, color);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);

        emitStep(i);
        stepOn(i);
    }
    glEnd();
}

// Returns the last stream colour, which becomes the colour of the first spark.
Color laterStreams(float spread)
{
    const bool batched = drawCaching;
    points.clear();
    if (!batched) glBegin(GL_POINTS);
    Color color{};
    for (int i = 0; i < numParticles; ++i) {
        const float u = floatFraction();
        const float theta = spread * floatFraction();
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        ends.x[i] = static_cast<float>(streamCos[i] * d + start.x[i]);
        // Later steps rise by u * 0.5 cos(theta), so each step's height depends on its random
        // length.
        ends.y[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) + start.y[i]);
        ends.z[i] = static_cast<float>(streamSin[i] * d + start.z[i]);

        color = laterStreamColor();
        if (batched) {
            points.add(start.x[i], start.y[i], start.z[i], color);
            points.add(ends.x[i], ends.y[i], ends.z[i], color);
        } else {
            material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
            emitStep(i);
        }
        stepOn(i);
    }
    if (batched)
        points.send(color);
    else
        glEnd();
    return color;
}

void sparks(int generation, int count, Color color)
{
    const bool batched = drawCaching;
    points.clear();
    glPointSize(SPARK_POINT_SIZE);
    if (!batched) glBegin(GL_POINTS);
    const float r0 = static_cast<float>(0.7 * generation);
    const double domeSquared = static_cast<double>(generation) * generation;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(2.0 * PI * randomFraction());
        // This simplifies to 1.25 * r0 * f, that is, 0.875 * generation * f. r therefore stays
        // below generation and the square root below never sees a negative value. For generation
        // 4, r lies in [0, 3.5) while the dome radius is 4.
        const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * floatFraction());
        const double h = std::sqrt(domeSquared - static_cast<double>(r) * r);
        const double f = randomFraction();
        const float x = static_cast<float>(r * std::cos(static_cast<double>(a)));
        // A spark sits on the dome of radius generation, plus jitter in [-0.5, 0.5).
        const float y = static_cast<float>(f - 0.5 + h);
        const float z = static_cast<float>(r * std::sin(static_cast<double>(a)));
        if (batched)
            points.add(x, y, z, color);
        else
            glVertex3f(x, y, z);
        // The new colour is drawn after the point is placed, so it applies to the next spark. The
        // first spark takes the colour passed in, and the last colour drawn is what send leaves as
        // the material.
        color = sparkColor();
        if (!batched) material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
    }
    if (batched)
        points.send(color);
    else
        glEnd();
}

// Spread grows with the square of the generation, 0.4 degrees per generation squared. Generation 5
// gives 25 * 0.00698, which is about 0.175 radians.
void oldGenesis(int generation, int frames)
{
    const float spread =
        static_cast<float>(generation * generation * SPREAD_PER_GENERATION_SQUARED);
    glPointSize(STREAM_POINT_SIZE);
    if (generation == 0) {
        firstStreams(spread, frames * 0.5);
        return;
    }
    const Color lastStream = laterStreams(spread);
    // The multiplier is generation / 4 rounded half up. Generations 0 and 1 give 0 (no sparks), 2
    // to 5 give 1, and 6 gives 2.
    const int count = numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
    if (count > 0) sparks(generation, count, lastStream);
}

// ---- The walls ----

struct BoxFace {
    // Each corner holds 0 or 1 per axis, which selects the low or high coordinate in drawBox.
    std::array<float, 3> normal;
    std::array<std::array<int, 3>, 4> corners;
};

constexpr BoxFace minusX{{-1, 0, 0}, {{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}}};
constexpr BoxFace plusX{{1, 0, 0}, {{{1, 1, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}}}};
constexpr BoxFace plusZ{{0, 0, 1}, {{{0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}}};
constexpr BoxFace minusZ{{0, 0, -1}, {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}}};
constexpr BoxFace top{{0, 1, 0}, {{{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}}};

using FaceOrder = std::array<const BoxFace*, 5>;
// No bottom face is listed; the two orders differ only in which faces come first, for walls
// running along x or along z.
constexpr FaceOrder zWallFaces{&minusX, &plusX, &plusZ, &minusZ, &top};
constexpr FaceOrder xWallFaces{&plusZ, &minusZ, &minusX, &plusX, &top};

// The whole box goes in one glBegin/glEnd pair, so primitive must take four vertices per face.
void drawBox(GLenum primitive, float x0, float x1, float z0, float z1, float height,
             const FaceOrder& faces)
{
    const float xs[2] = {x0, x1};
    const float ys[2] = {0.0f, height};
    const float zs[2] = {z0, z1};
    glBegin(primitive);
    for (const BoxFace* face : faces) {
        glNormal3fv(face->normal.data());
        for (const auto& c : face->corners) glVertex3f(xs[c[0]], ys[c[1]], zs[c[2]]);
    }
    glEnd();
}

}  // namespace

namespace {
bool referenceUsed = false;
}  // namespace

void referenceDrawExplosion(const Explosion& shown, int)
{
    // The game's drawing changes nothing; this one reproduces how the game drew before, when the
    // explosion grew and took its sparks' random values while it was drawn.
    Explosion* explosion = const_cast<Explosion*>(&shown);
    // The growth step is decided before anything is drawn, and it changes radius and frame in
    // place through the const_cast.
    const bool grows = explosionGrows(explosion, gameClock());
    {
        Quadric quadric;
        if (grows) {
            explosion->radius = static_cast<float>(explosion->radius + RADIUS_STEP);
            // The shown frame is the frame before this step's increment.
            explosion->shownFrame = explosion->frame;
            explosion->frame += frameInc;
        }
        MatrixGuard matrix;
        // The guard restores the lighting state changed by the material calls when the block ends.
        AttribGuard lighting(GL_LIGHTING_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);

        glTranslatef(explosion->x, explosion->y, explosion->z);
        glShadeModel(GL_SMOOTH);
        frontMaterial(bubbleColor);
        gluSphere(quadric, explosion->radius, 10, 10);

        const float shown = explosion->shownFrame;
        const int frames = static_cast<int>(shown);
        // Draws generations 0 up to the first integer at or above shown. For shown 30.5 that is 0
        // to 30, and frames is 30.
        for (int generation = 0; static_cast<float>(generation) < shown; ++generation) {
            oldGenesis(generation, frames);
            handOver();
        }

        glDisable(GL_BLEND);
    }
    // Checked after drawing, so the last grown bubble is still drawn once.
    if (explosion->radius > EXPLOSION_FULL_RADIUS) explosion->ended = true;
}

// Each room sends its +Y and +X walls, and rooms in row 0 or column 0 also send their -Y or -X
// walls. This way a wall shared by two rooms is sent once.
void referenceWalls(const Maze* maze, GLenum primitive, float H, int x0, int x1, int y0, int y1)
{
    const float w = maze->hallWidth;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Room v = GetRoom(maze, x, y);
            // Boxes reach 0.5 beyond the room on each side, making walls one unit thick, centred
            // on the room boundary, and overlapping at corners.
            const float left = x * w - 0.5f, right = (x + 1) * w + 0.5f;
            const float near = y * w - 0.5f, far = (y + 1) * w + 0.5f;
            if (!(v & DIR_PLUS_Y))
                drawBox(primitive, left, right, (y + 1) * w - 0.5f, (y + 1) * w + 0.5f, H, zWallFaces);
            if (y == 0 && !(v & DIR_MINUS_Y))
                drawBox(primitive, left, right, y * w - 0.5f, y * w + 0.5f, H, zWallFaces);
            if (x == 0 && !(v & DIR_MINUS_X))
                drawBox(primitive, x * w - 0.5f, x * w + 0.5f, near, far, H, xWallFaces);
            if (!(v & DIR_PLUS_X))
                drawBox(primitive, (x + 1) * w - 0.5f, (x + 1) * w + 0.5f, near, far, H, xWallFaces);
        }
    }
}

void useReferenceDrawing(Maze* maze, bool reference)
{
    (void)maze;
    referenceUsed = reference;
    setWallSender(reference ? referenceWalls : nullptr);
    // Only explosions are redirected; every other object goes to drawObjectByKind.
    setObjectDrawing(reference ? [](const Object& object, int player) {
        if (object.type == EXPLOSION)
            referenceDrawExplosion(static_cast<const Explosion&>(object), player);
        else
            drawObjectByKind(object, player);
    } : static_cast<ObjectDrawing>(nullptr));
}

bool referenceDrawingUsed()
{
    return referenceUsed;
}
