// Drawing of the explosion: the translucent bubble and the particle generations that are
// regenerated from the shared random sequence on every draw. Each draw advances the explosion;
// at full size it removes itself from the maze.
#include "game/explosion.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "base/clock.h"
#include "draw/glutil.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"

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

// The later generations' points go to the renderer in parts of at least this many points, each
// filled by the renderer's own threads while the next part is worked out. A hand-over after
// every generation cost more than it gained (the renderer's threads woken and parked some
// thirty times a frame), none at all left them idle until the frame was shown; parts of some
// 3,000 points (a fifth of a full-grown explosion's) measured fastest.
constexpr int HAND_OVER_POINTS = 3000;

// Where each stream's step of the current generation ends; made once and kept.
Positions& stepEnds()
{
    static Positions ends(numParticles);
    return ends;
}

// The fractions of the shared sequence that one generation takes, drawn in one go into an
// array kept from draw to draw (grown only for a generation that takes more than any before).
const double* drawFractions(int count)
{
    static std::vector<double> kept;
    if (kept.size() < static_cast<size_t>(count)) kept.resize(static_cast<size_t>(count));
    randomFractions(kept.data(), count);
    return kept.data();
}

// The fractions a stream of generation 0 takes: its ring offset, direction and tilt, then its
// colour.
constexpr int FIRST_STREAM_DRAWS = 7;
// A stream of a later generation: its step and tilt, then its colour.
constexpr int STREAM_DRAWS = 6;
// A spark: its angle, distance and height jitter, then the colour of the next spark.
constexpr int SPARK_DRAWS = 7;

// One point colour from four fractions, red first.
Color firstStreamColor(const double* f)
{
    return {static_cast<float>(0.4 + 0.6 * f[0]), static_cast<float>(0.1 + 0.5 * f[1]),
            static_cast<float>(0.05 * f[2]), static_cast<float>(0.5 + 0.5 * f[3])};
}

Color laterStreamColor(const double* f)
{
    const float red = static_cast<float>(0.7 + (1.0 - 0.7) * f[0]);
    const float green = static_cast<float>(0.4 + (0.96 - 0.4) * f[1]);
    const float blue = static_cast<float>(red > 0.9 && green > 0.75 ? green * f[2] : 0.1 * f[2]);
    const float alpha = static_cast<float>(0.5 + 0.5 * f[3]);
    return {red, green, blue, alpha};
}

Color sparkColor(const double* f)
{
    return {static_cast<float>(0.8 + (1.0 - 0.8) * f[0]), static_cast<float>(0.5 + 0.5 * f[1]),
            static_cast<float>(f[2]), static_cast<float>(0.7 + (1.0 - 0.7) * f[3])};
}

// The points of one later generation in drawing order with the colour each is lit with: the
// end of every stream's step, then the sparks, which are bigger. A step's start is where the
// previous generation's step ended, the same point at the same depth already drawn there, so
// the depth test (GL_LESS) would turn it away: it is not sent. The arrays are made for the
// largest generation yet and written in place.
struct Particles {
    std::vector<GLfloat> xyz;
    std::vector<GLfloat> rgba;
    GLsizei streams = 0;  // points
    GLsizei sparks = 0;
    Color last{};  // the colour in force after the last point

    void reserve(size_t points)
    {
        if (xyz.size() < 3 * points) {
            xyz.resize(3 * points);
            rgba.resize(4 * points);
        }
    }
    void put(GLsizei i, float x, float y, float z, const Color& c)
    {
        GLfloat* p = &xyz[3 * static_cast<size_t>(i)];
        p[0] = x;
        p[1] = y;
        p[2] = z;
        GLfloat* q = &rgba[4 * static_cast<size_t>(i)];
        q[0] = c[0];
        q[1] = c[1];
        q[2] = c[2];
        q[3] = c[3];
    }

    // Sends the points, each lit with its colour as the ambient and diffuse material of both
    // faces: inside a ParticleState scope with drawCaching, one call per batch; otherwise every
    // point on its own after its colour.
    void send() const
    {
        const GLsizei total = streams + sparks;
        if (drawCaching) {
            glVertexPointer(3, GL_FLOAT, 0, xyz.data());
            glColorPointer(4, GL_FLOAT, 0, rgba.data());
        }
        for (const auto& [first, count, size] :
             {std::tuple<GLsizei, GLsizei, GLfloat>{0, streams, STREAM_POINT_SIZE},
              {streams, total - streams, SPARK_POINT_SIZE}}) {
            if (count == 0) continue;
            glPointSize(size);
            if (drawCaching) {
                glDrawArrays(GL_POINTS, first, count);
                continue;
            }
            glBegin(GL_POINTS);
            for (GLsizei i = first; i < first + count; ++i) {
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, &rgba[4 * static_cast<size_t>(i)]);
                glVertex3fv(&xyz[3 * static_cast<size_t>(i)]);
            }
            glEnd();
        }
    }
};

Particles& particles()
{
    static Particles kept;
    return kept;
}

// The drawing state of the later generations' points, set once for all the generations it
// spans: with drawCaching, the points' colours tracked as the ambient and diffuse material of
// both faces and the vertex and colour arrays in use. At the end the material is the colour in
// force after the last point, as points sent one by one with a material call for each would
// leave it, and the current colour is as it was.
class ParticleState {
public:
    ParticleState()
    {
        if (!drawCaching) return;
        glGetFloatv(GL_CURRENT_COLOR, current_);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    ~ParticleState()
    {
        if (drawCaching) {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            glColor4fv(current_);
        }
        if (particles().streams > 0) material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, particles().last);
    }
    ParticleState(const ParticleState&) = delete;
    ParticleState& operator=(const ParticleState&) = delete;

private:
    GLfloat current_[4] = {0, 0, 0, 0};
};

// cos and sin of each stream's direction, worked out once per draw by generation 0.
double streamCos[numParticles];
double streamSin[numParticles];

// Generation 0: a ring of stream starts on the floor, between ringBase and ringBase + 1 from
// the centre, and each stream's first step out to twice that distance, half a unit up. Each
// stream's colour is its emission too, so the later generations glow in the last one.
void firstStreams(Positions& end, float spread, double ringBase)
{
    makeStreams();
    const double* f = drawFractions(FIRST_STREAM_DRAWS * numParticles);
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i, f += FIRST_STREAM_DRAWS) {
        const float u = static_cast<float>(f[0]);
        streamPhi[i] = static_cast<float>(2.0 * PI * f[1]);
        const float theta = spread * static_cast<float>(f[2]);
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

        const Color color = firstStreamColor(f + 3);
        material(GL_FRONT_AND_BACK, GL_EMISSION, color);
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, color);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);

        glVertex3f(streamStart.x[i], streamStart.y[i], streamStart.z[i]);
        glVertex3f(end.x[i], end.y[i], end.z[i]);
        streamStart.x[i] = end.x[i];
        streamStart.y[i] = end.y[i];
        streamStart.z[i] = end.z[i];
    }
    glEnd();
}

// Sine and cosine of t in [-pi/4, pi/4], from their series (the terms left out are below a
// hundredth of a unit in the last place).
double seriesSin(double t)
{
    const double t2 = t * t;
    const double p = -1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880 +
                     t2 * (-1.0 / 39916800 + t2 * (1.0 / 6227020800 + t2 * (-1.0 / 1307674368000 +
                     t2 * (1.0 / 355687428096000)))))));
    return t + t * t2 * p;
}

double seriesCos(double t)
{
    const double t2 = t * t;
    const double q = 1.0 / 24 + t2 * (-1.0 / 720 + t2 * (1.0 / 40320 + t2 * (-1.0 / 3628800 +
                     t2 * (1.0 / 479001600 + t2 * (-1.0 / 87178291200 + t2 * (1.0 / 20922789888000 +
                     t2 * (-1.0 / 6402373705728000)))))));
    return 1.0 - (0.5 * t2 - t2 * t2 * q);
}

}  // namespace

void sparkOffsets(float r, float a, float* x, float* z)
{
    // The angle less the nearest whole number k of quarter turns leaves t within an eighth of a
    // turn either way, whose sine and cosine give the angle's. The quarter turn is taken in two
    // parts, the first short enough that k of it comes off the angle without rounding.
    constexpr double QUARTER_HIGH = 0x1.921fb544p+0;
    constexpr double QUARTER_LOW = 0x1.0b4611a626331p-34;
    constexpr double QUARTERS_PER_RADIAN = 0x1.45f306dc9c883p-1;
    const double angle = a;
    if (angle >= 0.0 && angle <= 7.0) {
        const int k = static_cast<int>(angle * QUARTERS_PER_RADIAN + 0.5);
        const double t = (angle - k * QUARTER_HIGH) - k * QUARTER_LOW;
        const double st = seriesSin(t), ct = seriesCos(t);
        double sine = st, cosine = ct;
        switch (k & 3) {
        case 1: sine = ct; cosine = -st; break;
        case 2: sine = -st; cosine = -ct; break;
        case 3: sine = -ct; cosine = st; break;
        default: break;
        }
        // The library's values lie within a unit in the last place of these (measured over
        // millions of angles); the check allows sixty and more. Where every value that near
        // rounds to the same float, that float is the library's too; elsewhere, about once in
        // a few million sparks, the library decides.
        const double px = r * cosine, pz = r * sine;
        const double dx = std::fabs(px) * 0x1p-46, dz = std::fabs(pz) * 0x1p-46;
        const float fx = static_cast<float>(px), fz = static_cast<float>(pz);
        if (static_cast<float>(px - dx) == fx && static_cast<float>(px + dx) == fx &&
            static_cast<float>(pz - dz) == fz && static_cast<float>(pz + dz) == fz) {
            *x = fx;
            *z = fz;
            return;
        }
    }
    *x = static_cast<float>(r * std::cos(angle));
    *z = static_cast<float>(r * std::sin(angle));
}

namespace {

// 0 for generation 1, 100 for 2 to 5, 200 for 6 to 9, ...: 100 times g / 4 rounded half up.
int sparkCount(int generation)
{
    return numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
}

// A later generation into `out`: every stream steps on from where the previous generation left
// it, up to 1.5 outwards and 0.5 up, tilted by up to `spread`; then the sparks, a dome of
// radius g over the centre, jittered by half a unit in height. Each spark's colour is drawn
// after it, so it colours the next spark; the first takes the colour of the last stream.
void laterGeneration(Particles& out, int generation, float spread)
{
    const int count = sparkCount(generation);
    const double* f = drawFractions(STREAM_DRAWS * numParticles + SPARK_DRAWS * count);
    out.reserve(numParticles + static_cast<size_t>(count));
    out.streams = numParticles;
    out.sparks = count;
    Positions& end = stepEnds();
    Color color{};
    for (int i = 0; i < numParticles; ++i, f += STREAM_DRAWS) {
        const float u = static_cast<float>(f[0]);
        const float theta = spread * static_cast<float>(f[1]);
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        end.x[i] = static_cast<float>(streamCos[i] * d + streamStart.x[i]);
        end.y[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) +
                                      streamStart.y[i]);
        end.z[i] = static_cast<float>(streamSin[i] * d + streamStart.z[i]);

        color = laterStreamColor(f + 2);
        out.put(i, end.x[i], end.y[i], end.z[i], color);
        streamStart.x[i] = end.x[i];
        streamStart.y[i] = end.y[i];
        streamStart.z[i] = end.z[i];
    }

    const float r0 = static_cast<float>(0.7 * generation);
    const double domeSquared = static_cast<double>(generation) * generation;
    for (int i = 0; i < count; ++i, f += SPARK_DRAWS) {
        const float a = static_cast<float>(2.0 * PI * f[0]);
        const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * static_cast<float>(f[1]));
        const double h = std::sqrt(domeSquared - static_cast<double>(r) * r);
        float x, z;
        sparkOffsets(r, a, &x, &z);
        const float y = static_cast<float>(f[2] - 0.5 + h);
        out.put(numParticles + i, x, y, z, color);
        color = sparkColor(f + 3);
    }
    out.last = color;
}

// One generation of a draw; a later one needs a ParticleState in force.
void drawGeneration(int generation, int frames)
{
    const float spread =
        static_cast<float>(generation * generation * SPREAD_PER_GENERATION_SQUARED);
    if (generation == 0) {
        glPointSize(STREAM_POINT_SIZE);
        firstStreams(stepEnds(), spread, frames * 0.5);
        return;
    }
    Particles& out = particles();
    laterGeneration(out, generation, spread);
    out.send();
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
    if (generation == 0) {
        drawGeneration(0, frames);
        return;
    }
    ParticleState state;
    drawGeneration(generation, frames);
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
        if (0.0f < shown) drawGeneration(0, frames);
        if (1.0f < shown) {
            ParticleState state;  // set once for all the later generations
            int pending = 0;
            for (int generation = 1; static_cast<float>(generation) < shown; ++generation) {
                drawGeneration(generation, frames);
                pending += numParticles + sparkCount(generation);
                if (pending >= HAND_OVER_POINTS) {
                    handOver();
                    pending = 0;
                }
            }
        }

        glDisable(GL_BLEND);
    }
    if (explosion->radius > EXPLOSION_FULL_RADIUS) destroyObject(self);
}
