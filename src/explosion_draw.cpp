// Drawing of the explosion: the translucent bubble and the particle generations that are
// regenerated from the shared random sequence on every draw. Each draw advances the explosion;
// at full size it removes itself from the maze.
#include "explosion.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "clock.h"
#include "glutil.h"
#include "objectowner.h"
#include "options.h"
#include "random.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// The tilt of the streams grows by this many radians times the generation squared.
constexpr double SPREAD_PER_GENERATION_SQUARED = 0.4 * PI / 180.0;
constexpr double RADIUS_STEP = 0.25;
constexpr GLfloat STREAM_POINT_SIZE = 1.0f;
constexpr GLfloat SPARK_POINT_SIZE = 1.5f;
constexpr GLfloat STREAM_SHININESS = 100.0f;

constexpr Color bubbleColor{1.0f, 0.5f, 0.2f, 0.2f};

// Three coordinate arrays of one length, from allocateParticles, released with the holder.
struct Positions {
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;

    Positions() = default;
    explicit Positions(int n) { allocateParticles(&x, &y, &z, n); }
    ~Positions() { release(); }
    Positions(const Positions&) = delete;
    Positions& operator=(const Positions&) = delete;

    void reallocate(int n)
    {
        release();
        allocateParticles(&x, &y, &z, n);
    }
    void release()
    {
        std::free(x);
        std::free(y);
        std::free(z);
        x = y = z = nullptr;
    }
};

// The streams, shared by every explosion: where each stream's next step starts and its
// horizontal direction. Generation 0 of every draw sets them up afresh; the arrays are made by
// the first one and kept.
Positions streamStart;
float* streamPhi = nullptr;

void makeStreams()
{
    if (streamPhi) return;
    streamStart.reallocate(numParticles);
    streamPhi = static_cast<float*>(std::malloc(numParticles * sizeof(float)));
    if (!streamPhi) {
        std::printf("Could not allocate memory for Phi array!\n");
        std::exit(1);
    }
}

// Where each stream's step of the current generation ends; made once and kept.
Positions& stepEnds()
{
    static Positions ends(numParticles);
    return ends;
}

float floatFraction()
{
    return static_cast<float>(randomFraction());
}

// One point colour from four random fractions, red first.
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

// The points of one batch with the colour each is lit with, for sending in one call.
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
    // Sends the points, each lit with its colour as the ambient and diffuse material of both
    // faces (colour tracking), and leaves `last` as that material afterwards, as points sent
    // one by one with a material call for each would.
    void send(const Color& last) const
    {
        if (!xyz.empty()) {
            GLfloat current[4];
            glGetFloatv(GL_CURRENT_COLOR, current);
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
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, last);
    }
};

// The batch of the generation being drawn; its arrays are kept from draw to draw.
PointBatch& batch()
{
    static PointBatch points;
    return points;
}

// cos and sin of each stream's direction, worked out once per draw by generation 0.
double streamCos[numParticles];
double streamSin[numParticles];

void emitStep(const Positions& end, int i)
{
    glVertex3f(streamStart.x[i], streamStart.y[i], streamStart.z[i]);
    glVertex3f(end.x[i], end.y[i], end.z[i]);
}

void stepOn(const Positions& end, int i)
{
    streamStart.x[i] = end.x[i];
    streamStart.y[i] = end.y[i];
    streamStart.z[i] = end.z[i];
}

// Generation 0: a ring of stream starts on the floor, between ringBase and ringBase + 1 from
// the centre, and each stream's first step out to twice that distance, half a unit up.
void firstStreams(Positions& end, float spread, double ringBase)
{
    makeStreams();
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i) {
        const float u = floatFraction();
        streamPhi[i] = static_cast<float>(2.0 * PI * randomFraction());
        const float theta = spread * floatFraction();
        const float colR = static_cast<float>(u + ringBase);
        streamStart.x[i] = colR * std::cos(streamPhi[i]);
        streamStart.y[i] = 0.0f;
        streamStart.z[i] = colR * std::sin(streamPhi[i]);
        const float d = colR + 0.5f * std::sin(theta);
        const double phi = streamPhi[i];
        streamCos[i] = std::cos(phi);
        streamSin[i] = std::sin(phi);
        end.x[i] = static_cast<float>(streamStart.x[i] + d * streamCos[i]);
        end.y[i] = static_cast<float>(0.5 * std::cos(static_cast<double>(theta)) + streamStart.y[i]);
        end.z[i] = static_cast<float>(streamStart.z[i] + d * streamSin[i]);

        const Color color = firstStreamColor();
        material(GL_FRONT_AND_BACK, GL_EMISSION, color);
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, color);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);

        emitStep(end, i);
        stepOn(end, i);
    }
    glEnd();
}

// A later generation: every stream steps on from where the previous generation left it, up to
// 1.5 outwards and 0.5 up, tilted by up to `spread`. Returns the colour of the last stream.
Color laterStreams(Positions& end, float spread)
{
    const bool batched = drawCaching;
    PointBatch& points = batch();
    points.clear();
    if (!batched) glBegin(GL_POINTS);
    Color color{};
    for (int i = 0; i < numParticles; ++i) {
        const float u = floatFraction();
        const float theta = spread * floatFraction();
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        end.x[i] = static_cast<float>(streamCos[i] * d + streamStart.x[i]);
        end.y[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) +
                                      streamStart.y[i]);
        end.z[i] = static_cast<float>(streamSin[i] * d + streamStart.z[i]);

        color = laterStreamColor();
        if (batched) {
            points.add(streamStart.x[i], streamStart.y[i], streamStart.z[i], color);
            points.add(end.x[i], end.y[i], end.z[i], color);
        } else {
            material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
            emitStep(end, i);
        }
        stepOn(end, i);
    }
    if (batched)
        points.send(color);
    else
        glEnd();
    return color;
}

// The sparks of generation g: a dome of radius g over the centre, jittered by half a unit in
// height. Each spark's colour is set after it, so it colours the next spark; the first takes
// `color`, the colour in force before it.
void sparks(int generation, int count, Color color)
{
    const bool batched = drawCaching;
    PointBatch& points = batch();
    points.clear();
    glPointSize(SPARK_POINT_SIZE);
    if (!batched) glBegin(GL_POINTS);
    const float r0 = static_cast<float>(0.7 * generation);
    const double domeSquared = static_cast<double>(generation) * generation;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(2.0 * PI * randomFraction());
        const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * floatFraction());
        const double h = std::sqrt(domeSquared - static_cast<double>(r) * r);
        const double f = randomFraction();
        const float x = static_cast<float>(r * std::cos(static_cast<double>(a)));
        const float y = static_cast<float>(f - 0.5 + h);
        const float z = static_cast<float>(r * std::sin(static_cast<double>(a)));
        if (batched)
            points.add(x, y, z, color);
        else
            glVertex3f(x, y, z);
        color = sparkColor();
        if (!batched) material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
    }
    if (batched)
        points.send(color);
    else
        glEnd();
}

// 0 for generation 1, 100 for 2 to 5, 200 for 6 to 9, ...: 100 times g / 4 rounded half up.
int sparkCount(int generation)
{
    return numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
}

}  // namespace

void allocateParticles(float** xs, float** ys, float** zs, int n)
{
    // A zero length still gets arrays of its own; a negative one cannot be had.
    const std::size_t bytes = n > 0 ? static_cast<std::size_t>(n) * sizeof(float) : sizeof(float);
    *xs = static_cast<float*>(std::malloc(bytes));
    *ys = static_cast<float*>(std::malloc(bytes));
    *zs = static_cast<float*>(std::malloc(bytes));
    if (n < 0 || !*xs || !*ys || !*zs) {
        std::printf("Could not allocate memory for particle position arrays!\n");
        std::exit(1);
    }
}

void genesis(int generation, int frames)
{
    // A later generation continues the streams that a generation 0 laid out; before the first
    // generation 0 there is nothing to continue.
    if (generation > 0 && !streamPhi) return;

    const float spread =
        static_cast<float>(generation * generation * SPREAD_PER_GENERATION_SQUARED);
    Positions& end = stepEnds();
    glPointSize(STREAM_POINT_SIZE);
    if (generation == 0) {
        firstStreams(end, spread, frames * 0.5);
        return;
    }
    const Color lastStream = laterStreams(end, spread);
    const int count = sparkCount(generation);
    if (count > 0) sparks(generation, count, lastStream);
}

void drawExplosion(Object* self)
{
    Explosion* explosion = static_cast<Explosion*>(self);
    const bool grows = explosionGrows(explosion, gameClock());
    {
        Quadric quadric;
        if (grows) {
            explosion->radius = static_cast<float>(explosion->radius + RADIUS_STEP);
            explosion->shownFrame = explosion->frame;
            explosion->frame += frameInc;
        }
        MatrixGuard matrix;
        AttribGuard lighting(GL_LIGHTING_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);

        glTranslatef(explosion->x, explosion->y, explosion->z);
        glShadeModel(GL_SMOOTH);
        frontMaterial(bubbleColor);
        gluSphere(quadric, explosion->radius, 10, 10);

        const float shown = explosion->shownFrame;
        const int frames = static_cast<int>(shown);
        // Each generation is filled while the next one's points are worked out.
        for (int generation = 0; static_cast<float>(generation) < shown; ++generation) {
            genesis(generation, frames);
            handOver();
        }

        glDisable(GL_BLEND);
    }
    if (explosion->radius > EXPLOSION_FULL_RADIUS) destroyObject(self);
}
