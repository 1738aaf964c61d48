// The explosion's sparks as one view shows them, worked out generation by generation from a copy
// of the random sequence taken where the view's step left its draws. Plain arithmetic, no GL: the
// drawing sends what is worked out here.
#include "game/sparks.h"

#include <cmath>

#include "base/angles.h"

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

// The next `n` fractions of the walker's copy of the sequence into f.
template <int n>
void take(CopiedRandom& random, double (&f)[n])
{
    for (double& value : f) value = random.fraction();
}

void put(float* to, const float* values, int n)
{
    for (int k = 0; k < n; ++k) to[k] = values[k];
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

int sparkCount(int generation)
{
    // 100 times g / 4 rounded half up.
    return numParticles * static_cast<int>(generation * 3.5 / 14.0 + 0.5);
}

long sparkDraws(float shown)
{
    long draws = 0;
    for (int generation = 0; static_cast<float>(generation) < shown; ++generation)
        draws += generation == 0 ? FIRST_STREAM_DRAWS * numParticles
                                 : STREAM_DRAWS * numParticles + SPARK_DRAWS * sparkCount(generation);
    return draws;
}

int SparkWalker::mostPoints(float shown)
{
    int most = 0;
    for (int generation = 1; static_cast<float>(generation) < shown; ++generation)
        if (numParticles + sparkCount(generation) > most) most = numParticles + sparkCount(generation);
    return most;
}

// Generation 0: a ring of stream starts on the floor, between ringBase and ringBase + 1 from
// the centre, and each stream's first step out to twice that distance, half a unit up. Each
// stream's colour is its emission too, so the later generations glow in the last one.
void SparkWalker::ring(int frames, float* points, float* colors)
{
    laidOut_ = true;
    const double ringBase = frames * 0.5;
    const float spread = spreadOf(0);
    for (int i = 0; i < numParticles; ++i) {
        double f[FIRST_STREAM_DRAWS];
        take(random_, f);
        const float u = static_cast<float>(f[0]);
        const float phiF = static_cast<float>(2.0 * PI * f[1]);
        const float theta = spread * static_cast<float>(f[2]);
        const float colR = static_cast<float>(u + ringBase);
        const float startX = colR * std::cos(phiF);
        const float startY = 0.0f;
        const float startZ = colR * std::sin(phiF);
        const float d = colR + 0.5f * std::sin(theta);
        const double phi = phiF;
        cos_[i] = std::cos(phi);
        sin_[i] = std::sin(phi);
        x_[i] = static_cast<float>(startX + d * cos_[i]);
        y_[i] = static_cast<float>(0.5 * std::cos(static_cast<double>(theta)) + startY);
        z_[i] = static_cast<float>(startZ + d * sin_[i]);

        const float both[6] = {startX, startY, startZ, x_[i], y_[i], z_[i]};
        put(points + 6 * i, both, 6);
        put(colors + 4 * i, firstStreamColor(f + 3).data(), 4);
    }
}

// A later generation: every stream steps on from where the previous generation left it, up to
// 1.5 outwards and 0.5 up, tilted by up to the generation's spread; then the sparks, a dome of
// radius g over the centre, jittered by half a unit in height. Each spark's colour is drawn
// after it, so it colours the next spark; the first takes the colour of the last stream.
int SparkWalker::later(int generation, float* xyz, float* rgba)
{
    if (!laidOut_) return 0;
    const float spread = spreadOf(generation);
    const int count = sparkCount(generation);
    auto putPoint = [xyz, rgba](int i, float x, float y, float z, const Color& c) {
        const float place[3] = {x, y, z};
        put(xyz + 3 * i, place, 3);
        put(rgba + 4 * i, c.data(), 4);
    };
    Color color{};
    for (int i = 0; i < numParticles; ++i) {
        double f[STREAM_DRAWS];
        take(random_, f);
        const float u = static_cast<float>(f[0]);
        const float theta = spread * static_cast<float>(f[1]);
        const float halfSine = static_cast<float>(0.5 * std::sin(static_cast<double>(theta)));
        const float d = u + halfSine;
        x_[i] = static_cast<float>(cos_[i] * d + x_[i]);
        y_[i] = static_cast<float>(std::cos(static_cast<double>(theta)) * (u * 0.5) + y_[i]);
        z_[i] = static_cast<float>(sin_[i] * d + z_[i]);
        color = laterStreamColor(f + 2);
        putPoint(i, x_[i], y_[i], z_[i], color);
    }

    const float r0 = static_cast<float>(0.7 * generation);
    const double domeSquared = static_cast<double>(generation) * generation;
    for (int i = 0; i < count; ++i) {
        double f[SPARK_DRAWS];
        take(random_, f);
        const float a = static_cast<float>(2.0 * PI * f[0]);
        const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * static_cast<float>(f[1]));
        const double h = std::sqrt(domeSquared - static_cast<double>(r) * r);
        float x, z;
        sparkOffsets(r, a, &x, &z);
        const float y = static_cast<float>(f[2] - 0.5 + h);
        putPoint(numParticles + i, x, y, z, color);
        color = sparkColor(f + 3);
    }
    last_ = color;
    return numParticles + count;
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
