// The explosion's sparks as one view shows them: generation 0, a ring of streams on the floor,
// and the later generations, every stream stepping on outwards and upwards with a dome of sparks
// over the centre, all worked out afresh from the random fractions at every view step. Plain
// arithmetic, no GL: the drawing sends what is worked out here.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/angles.h"
#include "game/explosion.h"

namespace {

// The tilt of the streams grows by this many radians times the generation squared.
constexpr double SPREAD_PER_GENERATION_SQUARED = 0.4 * PI / 180.0;

// The fractions a stream of generation 0 takes: its ring offset, direction and tilt, then its
// colour.
constexpr int FIRST_STREAM_DRAWS = 7;
// A stream of a later generation: its step and tilt, then its colour.
constexpr int STREAM_DRAWS = 6;
// A spark: its angle, distance and height jitter, then the colour of the next spark.
constexpr int SPARK_DRAWS = 7;

// Three coordinate arrays of numParticles, made once and kept (allocateParticles).
struct Positions {
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
    Positions() { allocateParticles(&x, &y, &z, numParticles); }
    ~Positions()
    {
        std::free(x);
        std::free(y);
        std::free(z);
    }
    Positions(const Positions&) = delete;
    Positions& operator=(const Positions&) = delete;
};

// The streams of the picture being worked out: where each stream's next step starts, its
// horizontal direction with that direction's cosine and sine, and where its current step ends.
struct Streams {
    bool laidOut = false;  // a generation 0 has laid the streams out
    Positions start;
    Positions end;
    float phi[numParticles];
    double cos[numParticles];
    double sin[numParticles];
};

Streams& streams()
{
    static Streams kept;
    return kept;
}

// The fractions that one generation takes, drawn in one go into an array kept from step to step
// (grown only for a generation that takes more than any before).
const double* drawFractions(FractionSource fractions, int count)
{
    static std::vector<double> kept;
    if (kept.size() < static_cast<size_t>(count)) kept.resize(static_cast<size_t>(count));
    fractions(kept.data(), count);
    return kept.data();
}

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

float spreadOf(int generation)
{
    return static_cast<float>(generation * generation * SPREAD_PER_GENERATION_SQUARED);
}

void put(std::vector<float>& to, size_t at, const float* values, int n)
{
    for (int k = 0; k < n; ++k) to[at + static_cast<size_t>(k)] = values[k];
}

// Generation 0: a ring of stream starts on the floor, between ringBase and ringBase + 1 from
// the centre, and each stream's first step out to twice that distance, half a unit up. Each
// stream's colour is its emission too, so the later generations glow in the last one.
void firstStreams(ExplosionPicture& out, double ringBase, FractionSource fractions)
{
    Streams& s = streams();
    s.laidOut = true;
    const float spread = spreadOf(0);
    const double* f = drawFractions(fractions, FIRST_STREAM_DRAWS * numParticles);
    out.ringPoints.resize(6 * numParticles);
    out.ringColors.resize(4 * numParticles);
    for (int i = 0; i < numParticles; ++i, f += FIRST_STREAM_DRAWS) {
        const float u = static_cast<float>(f[0]);
        s.phi[i] = static_cast<float>(2.0 * PI * f[1]);
        const float theta = spread * static_cast<float>(f[2]);
        const float colR = static_cast<float>(u + ringBase);
        s.start.x[i] = colR * std::cos(s.phi[i]);
        s.start.y[i] = 0.0f;
        s.start.z[i] = colR * std::sin(s.phi[i]);
        const float d = colR + 0.5f * std::sin(theta);
        const double phi = s.phi[i];
        s.cos[i] = std::cos(phi);
        s.sin[i] = std::sin(phi);
        s.end.x[i] = static_cast<float>(s.start.x[i] + d * s.cos[i]);
        s.end.y[i] = static_cast<float>(0.5 * std::cos(static_cast<double>(theta)) + s.start.y[i]);
        s.end.z[i] = static_cast<float>(s.start.z[i] + d * s.sin[i]);

        const float points[6] = {s.start.x[i], s.start.y[i], s.start.z[i],
                                 s.end.x[i],   s.end.y[i],   s.end.z[i]};
        put(out.ringPoints, 6 * static_cast<size_t>(i), points, 6);
        put(out.ringColors, 4 * static_cast<size_t>(i), firstStreamColor(f + 3).data(), 4);
        s.start.x[i] = s.end.x[i];
        s.start.y[i] = s.end.y[i];
        s.start.z[i] = s.end.z[i];
    }
}

// 0 for generation 1, 100 for 2 to 5, 200 for 6 to 9, ...: 100 times g / 4 rounded half up.
int sparkCount(int generation)
{
    return numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
}

// A later generation: every stream steps on from where the previous generation left it, up to
// 1.5 outwards and 0.5 up, tilted by up to the generation's spread; then the sparks, a dome of
// radius g over the centre, jittered by half a unit in height. Each spark's colour is drawn
// after it, so it colours the next spark; the first takes the colour of the last stream.
void laterGeneration(ExplosionPicture& out, int generation, FractionSource fractions)
{
    Streams& s = streams();
    const float spread = spreadOf(generation);
    const int count = sparkCount(generation);
    const double* f = drawFractions(fractions, STREAM_DRAWS * numParticles + SPARK_DRAWS * count);
    SparkGeneration g;
    g.first = out.generations.empty() ? 0 : out.generations.back().first +
                                                out.generations.back().streams +
                                                out.generations.back().sparks;
    g.streams = numParticles;
    g.sparks = count;
    out.generations.push_back(g);
    const size_t total = static_cast<size_t>(g.first + g.streams + g.sparks);
    if (out.xyz.size() < 3 * total) {
        out.xyz.resize(3 * total);
        out.rgba.resize(4 * total);
    }
    auto putPoint = [&out](int i, float x, float y, float z, const Color& c) {
        const float place[3] = {x, y, z};
        put(out.xyz, 3 * static_cast<size_t>(i), place, 3);
        put(out.rgba, 4 * static_cast<size_t>(i), c.data(), 4);
    };
    Color color{};
    for (int i = 0; i < numParticles; ++i, f += STREAM_DRAWS) {
        const float u = static_cast<float>(f[0]);
        const float theta = spread * static_cast<float>(f[1]);
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        s.end.x[i] = static_cast<float>(s.cos[i] * d + s.start.x[i]);
        s.end.y[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) +
                                        s.start.y[i]);
        s.end.z[i] = static_cast<float>(s.sin[i] * d + s.start.z[i]);

        color = laterStreamColor(f + 2);
        putPoint(g.first + i, s.end.x[i], s.end.y[i], s.end.z[i], color);
        s.start.x[i] = s.end.x[i];
        s.start.y[i] = s.end.y[i];
        s.start.z[i] = s.end.z[i];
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
        putPoint(g.first + numParticles + i, x, y, z, color);
        color = sparkColor(f + 3);
    }
    out.last = color;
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

void addSparkGeneration(ExplosionPicture& picture, int generation, int frames,
                        FractionSource fractions)
{
    if (generation == 0) {
        picture.ring = true;
        picture.generations.clear();
        firstStreams(picture, frames * 0.5, fractions);
    } else if (streams().laidOut) {
        laterGeneration(picture, generation, fractions);
    }
}

void makeExplosionPicture(ExplosionPicture& picture, float radius, float shown,
                          FractionSource fractions)
{
    picture.shown = true;
    picture.radius = radius;
    picture.ring = false;
    picture.generations.clear();
    const int frames = static_cast<int>(shown);
    for (int generation = 0; static_cast<float>(generation) < shown; ++generation)
        addSparkGeneration(picture, generation, frames, fractions);
}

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
