// sparks: the arithmetic of the explosion's sparks, no GL. Owns how many draws of the random
// sequence a picture of the sparks takes, and the walker that works the points out generation by
// generation from a copy of the sequence (generation 0, a ring of streams on the floor; the later
// ones, every stream stepping on outwards and upwards with a dome of sparks over the centre), for
// the drawing to send each generation as soon as it is worked out.
#pragma once

#include "base/options.h"
#include "base/random.h"

constexpr int numParticles = 100;  // streams of an explosion

// The sparks of a later generation: none for generation 1, 100 for 2 to 5, 200 for 6 to 9, ...
int sparkCount(int generation);

// The draws of the random sequence that a picture showing `shown` generations takes: generation
// 0 and every later one below `shown`.
long sparkDraws(float shown);

// Works out one picture's points generation after generation from a copy of the random sequence,
// taking the same draws in the same order as the shared sequence gave when the picture was made.
// A later generation continues the streams that the latest generation 0 laid out.
class SparkWalker {
public:
    // Every generation 0 lays out its streams afresh, so the walker needs only where the draws
    // begin; a walker made without one has laid nothing out.
    SparkWalker() : random_(GameRandomState{}) {}
    explicit SparkWalker(const GameRandomState& from) : random_(from) {}

    // Takes the next draws from `from` onwards; the streams stay as laid out.
    void drawFrom(const GameRandomState& from) { random_ = CopiedRandom(from); }
    // Where the walker's draws stand now.
    const GameRandomState& sequence() const { return random_.state(); }

    // Generation 0: lays the streams out afresh, as a ring between frames / 2 and frames / 2 + 1
    // from the centre, and writes each stream's start and end point (x, y, z twice) to
    // points[6 * numParticles] and its colour, which is its emission too, to
    // colors[4 * numParticles].
    void ring(int frames, float* points, float* colors);

    // Whether a generation 0 has laid the streams out.
    bool laidOut() const { return laidOut_; }

    // The points of a later generation: numParticles streams' step ends, then sparkCount
    // sparks, written to xyz (3 floats each) and rgba (4 each). Returns the count of points;
    // none, and no draws taken, before any generation 0.
    int later(int generation, float* xyz, float* rgba);

    // The colour of the latest later generation's last point.
    const Color& last() const { return last_; }

    // The most points `later` writes for a picture showing `shown` generations.
    static int mostPoints(float shown);

private:
    CopiedRandom random_;
    bool laidOut_ = false;
    Color last_{};
    // Where each stream's next step starts, and its horizontal direction's cosine and sine.
    float x_[numParticles] = {};
    float y_[numParticles] = {};
    float z_[numParticles] = {};
    double cos_[numParticles] = {};
    double sin_[numParticles] = {};
};

// A spark's offsets from the centre at distance r and angle a (radians, 0 to 2 pi): exactly
// float(r * cos(a)) and float(r * sin(a)) as the C library works them out in double, at a
// fraction of the library's cost.
void sparkOffsets(float r, float a, float* x, float* z);
