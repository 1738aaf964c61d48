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

// The random fractions of one generation, taken from the shared sequence in one go, in the
// order the particles use them.
class Fractions {
public:
    void take(int n)
    {
        if (values_.size() < static_cast<size_t>(n)) values_.resize(static_cast<size_t>(n));
        randomFractions(values_.data(), n);
        next_ = values_.data();
    }
    double next() { return *next_++; }
    float nextFloat() { return static_cast<float>(*next_++); }

private:
    std::vector<double> values_;
    const double* next_ = nullptr;
};

Fractions& fractions()
{
    static Fractions kept;
    return kept;
}

// The points of one later generation in drawing order, with the colour each is lit with, and
// the batches they are sent in: the streams, then the sparks, which are bigger. The arrays are
// made once for the largest generation of a draw and written in place.
struct Particles {
    struct Batch {
        GLint first;
        GLsizei count;
        GLfloat pointSize;
    };
    std::vector<GLfloat> xyz;
    std::vector<GLfloat> rgba;
    std::vector<Batch> batches;
    GLsizei used = 0;
    Color last{};  // the colour in force after the last point

    // Room for generations of up to `points` points, without growing point by point.
    void reserve(size_t points)
    {
        if (xyz.size() < 3 * points) {
            xyz.resize(3 * points);
            rgba.resize(4 * points);
        }
        clear();
    }
    void clear()
    {
        batches.clear();
        used = 0;
    }
    void begin(GLfloat pointSize) { batches.push_back({used, 0, pointSize}); }
    void add(float x, float y, float z, const Color& c)
    {
        GLfloat* p = &xyz[3 * static_cast<size_t>(used)];
        p[0] = x;
        p[1] = y;
        p[2] = z;
        GLfloat* q = &rgba[4 * static_cast<size_t>(used)];
        q[0] = c[0];
        q[1] = c[1];
        q[2] = c[2];
        q[3] = c[3];
        ++used;
        ++batches.back().count;
    }

    // Sends the batches in order, each point lit with its colour as the ambient and diffuse
    // material of both faces: inside a Sending scope one call per batch, otherwise every point
    // on its own after its colour.
    void send() const
    {
        for (const Batch& batch : batches) {
            if (batch.count == 0) continue;
            glPointSize(batch.pointSize);
            if (drawCaching) {
                glDrawArrays(GL_POINTS, batch.first, batch.count);
                continue;
            }
            glBegin(GL_POINTS);
            for (GLint i = batch.first; i < batch.first + batch.count; ++i) {
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, &rgba[4 * static_cast<size_t>(i)]);
                glVertex3fv(&xyz[3 * static_cast<size_t>(i)]);
            }
            glEnd();
        }
    }
};

// The drawing state of the particle batches, set once for all the generations of a draw: with
// drawCaching, the points' colours tracked as the ambient and diffuse material of both faces
// and the arrays of `points` in use. At the end the material is the last point's colour, as
// points sent one by one with a material call for each would leave it, and the current colour
// is as it was.
class Sending {
public:
    explicit Sending(const Particles& points) : points_(points)
    {
        if (!drawCaching) return;
        glGetFloatv(GL_CURRENT_COLOR, current_);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, points.xyz.data());
        glColorPointer(4, GL_FLOAT, 0, points.rgba.data());
    }
    ~Sending()
    {
        if (drawCaching) {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            glColor4fv(current_);
        }
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, points_.last);
    }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;

private:
    const Particles& points_;
    GLfloat current_[4] = {0, 0, 0, 0};
};

Particles& particles()
{
    static Particles kept;
    return kept;
}

// cos and sin of each stream's direction, worked out once per draw by generation 0.
double streamCos[numParticles];
double streamSin[numParticles];

void stepOn(const Positions& end, int i)
{
    streamStart.x[i] = end.x[i];
    streamStart.y[i] = end.y[i];
    streamStart.z[i] = end.z[i];
}

// Generation 0: a ring of stream starts on the floor, between ringBase and ringBase + 1 from
// the centre, and each stream's first step out to twice that distance, half a unit up. Each
// stream's colour is its glow (emission) as well, so the points go one by one, each stream
// with its own material.
void firstStreams(Positions& end, float spread, double ringBase)
{
    makeStreams();
    Fractions& f = fractions();
    f.take(7 * numParticles);
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i) {
        const float u = f.nextFloat();
        streamPhi[i] = static_cast<float>(2.0 * PI * f.next());
        const float theta = spread * f.nextFloat();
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

        const double r1 = f.next();
        const double r2 = f.next();
        const double r3 = f.next();
        const double r4 = f.next();
        const Color color{static_cast<float>(0.4 + 0.6 * r1), static_cast<float>(0.1 + 0.5 * r2),
                          static_cast<float>(0.05 * r3), static_cast<float>(0.5 + 0.5 * r4)};
        material(GL_FRONT_AND_BACK, GL_EMISSION, color);
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, color);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);

        glVertex3f(streamStart.x[i], streamStart.y[i], streamStart.z[i]);
        glVertex3f(end.x[i], end.y[i], end.z[i]);
        stepOn(end, i);
    }
    glEnd();
}

// A later generation: every stream steps on from where the previous generation left it, up to
// 1.5 outwards and 0.5 up, tilted by up to `spread`. The colour of the last stream stays in
// force for the sparks.
void laterStreams(Particles& out, Fractions& f, Positions& end, float spread)
{
    out.begin(STREAM_POINT_SIZE);
    Color color{};
    for (int i = 0; i < numParticles; ++i) {
        const float u = f.nextFloat();
        const float theta = spread * f.nextFloat();
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        end.x[i] = static_cast<float>(streamCos[i] * d + streamStart.x[i]);
        end.y[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) +
                                      streamStart.y[i]);
        end.z[i] = static_cast<float>(streamSin[i] * d + streamStart.z[i]);

        const float red = static_cast<float>(0.7 + (1.0 - 0.7) * f.next());
        const float green = static_cast<float>(0.4 + (0.96 - 0.4) * f.next());
        const double r3 = f.next();
        const float blue = static_cast<float>(red > 0.9 && green > 0.75 ? green * r3 : 0.1 * r3);
        const float alpha = static_cast<float>(0.5 + 0.5 * f.next());
        color = {red, green, blue, alpha};
        out.add(streamStart.x[i], streamStart.y[i], streamStart.z[i], color);
        out.add(end.x[i], end.y[i], end.z[i], color);
        stepOn(end, i);
    }
    out.last = color;
}

// The sparks of generation g: a dome of radius g over the centre, jittered by half a unit in
// height. Each spark's colour is set after it, so it colours the next spark; the first takes
// the colour in force before it.
void sparks(Particles& out, Fractions& f, int generation, int count)
{
    out.begin(SPARK_POINT_SIZE);
    Color color = out.last;
    const float r0 = static_cast<float>(0.7 * generation);
    const double domeSquared = static_cast<double>(generation) * generation;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(2.0 * PI * f.next());
        const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * f.nextFloat());
        const double h = std::sqrt(domeSquared - static_cast<double>(r) * r);
        const double fraction = f.next();
        const float x = static_cast<float>(r * std::cos(static_cast<double>(a)));
        const float y = static_cast<float>(fraction - 0.5 + h);
        const float z = static_cast<float>(r * std::sin(static_cast<double>(a)));
        out.add(x, y, z, color);
        const double r1 = f.next();
        const double r2 = f.next();
        const double r3 = f.next();
        const double r4 = f.next();
        color = {static_cast<float>(0.8 + (1.0 - 0.8) * r1), static_cast<float>(0.5 + 0.5 * r2),
                 static_cast<float>(r3), static_cast<float>(0.7 + (1.0 - 0.7) * r4)};
    }
    out.last = color;
}

// 0 for generation 1, 100 for 2 to 5, 200 for 6 to 9, ...: 100 times g / 4 rounded half up.
int sparkCount(int generation)
{
    return numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
}

// The points a later generation draws: two for each stream, and its sparks.
size_t pointsOf(int generation)
{
    return static_cast<size_t>(2 * numParticles + sparkCount(generation));
}

float spreadOf(int generation)
{
    return static_cast<float>(generation * generation * SPREAD_PER_GENERATION_SQUARED);
}

// Works out a later generation's points after those already in `out`, taking its random
// fractions from the shared sequence: 6 for each stream, then 7 for each spark.
void laterGeneration(Particles& out, int generation)
{
    const int count = sparkCount(generation);
    Fractions& f = fractions();
    f.take(6 * numParticles + 7 * count);
    laterStreams(out, f, stepEnds(), spreadOf(generation));
    if (count > 0) sparks(out, f, generation, count);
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

    glPointSize(STREAM_POINT_SIZE);
    if (generation == 0) {
        firstStreams(stepEnds(), spreadOf(0), frames * 0.5);
        return;
    }
    Particles& out = particles();
    out.reserve(pointsOf(generation));
    Sending state(out);
    laterGeneration(out, generation);
    out.send();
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

        // Generation 0 first, then each later generation's points worked out and sent, the
        // drawing state set once for them all.
        const float shown = explosion->shownFrame;
        if (0.0f < shown) genesis(0, static_cast<int>(shown));
        int generations = 1;
        while (static_cast<float>(generations) < shown) ++generations;
        if (generations > 1) {
            Particles& out = particles();
            out.reserve(pointsOf(generations - 1));  // the last generation is the largest
            Sending state(out);
            for (int generation = 1; generation < generations; ++generation) {
                out.clear();
                laterGeneration(out, generation);
                out.send();
            }
        }

        glDisable(GL_BLEND);
    }
    if (explosion->radius > EXPLOSION_FULL_RADIUS) destroyObject(self);
}
