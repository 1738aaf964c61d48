// Drawing of the explosion: the translucent bubble and the sparks of one view's picture, worked
// out generation by generation from where that view's step took their draws (game/sparks.h) and
// sent each as soon as it is worked out. The drawing changes nothing of the explosion.
#include <GL/gl.h>
#include <GL/glu.h>

#include <tuple>
#include <vector>

#include "base/options.h"
#include "draw/glutil.h"
#include "draw/items.h"
#include "game/explosion.h"
#include "game/sparks.h"

namespace {

constexpr GLfloat STREAM_POINT_SIZE = 1.0f;
constexpr GLfloat SPARK_POINT_SIZE = 1.5f;
constexpr GLfloat STREAM_SHININESS = 100.0f;

constexpr Color bubbleColor{1.0f, 0.5f, 0.2f, 0.2f};

// The later generations' points go to the renderer in parts of at least this many points, each
// filled by the renderer's own threads while the next part is worked out. A hand-over after
// every generation cost more than it gained (the renderer's threads woken and parked some thirty
// times a frame), none at all left them idle until the frame was shown; parts of some 3,000
// points (a fifth of a full-grown explosion's) measured fastest.
constexpr int HAND_OVER_POINTS = 3000;

// Generation 0: each stream's start and end point, lit with the stream's colour as its emission,
// ambient, diffuse and specular material.
void sendRing(SparkWalker& walker, int frames)
{
    float points[6 * numParticles];
    float colors[4 * numParticles];
    walker.ring(frames, points, colors);
    glPointSize(STREAM_POINT_SIZE);
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i) {
        const float* p = &points[6 * i];
        const float* c = &colors[4 * i];
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);
        glVertex3fv(p);
        glVertex3fv(p + 3);
    }
    glEnd();
}

// The points of one later generation as the walker writes them: made once, grown only for a
// larger generation than any before, and written over generation after generation, so that
// what is sent is still in the processor's cache.
struct GenerationPoints {
    std::vector<GLfloat> xyz;
    std::vector<GLfloat> rgba;

    void reserve(int points)
    {
        if (xyz.size() < 3 * static_cast<size_t>(points)) {
            xyz.resize(3 * static_cast<size_t>(points));
            rgba.resize(4 * static_cast<size_t>(points));
        }
    }
};

GenerationPoints& generationPoints()
{
    static GenerationPoints kept;
    return kept;
}

// The drawing state of the later generations' points, set once for all the generations it
// spans: with drawCaching, the points' colours tracked as the ambient and diffuse material of
// both faces and the vertex and colour arrays in use (the generation's points, written over for
// each). At the end the material is the colour of the last point, as points sent one by one with
// a material call for each would leave it, and the current colour is as it was.
class ParticleState {
public:
    ParticleState(const SparkWalker& walker, const GenerationPoints& points) : walker_(walker)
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
    ~ParticleState()
    {
        if (drawCaching) {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            glColor4fv(current_);
        }
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, walker_.last());
    }
    ParticleState(const ParticleState&) = delete;
    ParticleState& operator=(const ParticleState&) = delete;

private:
    const SparkWalker& walker_;
    GLfloat current_[4] = {0, 0, 0, 0};
};

// One later generation's `count` points, each lit with its colour as the ambient and diffuse
// material of both faces: inside a ParticleState with drawCaching, one call per batch (the
// driver copies the points at the call, so they may be written over at once); otherwise every
// point on its own after its colour.
void sendGeneration(const GenerationPoints& points, int count)
{
    for (const auto& [first, n, size] :
         {std::tuple<GLsizei, GLsizei, GLfloat>{0, numParticles, STREAM_POINT_SIZE},
          {numParticles, count - numParticles, SPARK_POINT_SIZE}}) {
        if (n == 0) continue;
        glPointSize(size);
        if (drawCaching) {
            glDrawArrays(GL_POINTS, first, n);
            continue;
        }
        glBegin(GL_POINTS);
        for (GLsizei i = first; i < first + n; ++i) {
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, &points.rgba[4 * static_cast<size_t>(i)]);
            glVertex3fv(&points.xyz[3 * static_cast<size_t>(i)]);
        }
        glEnd();
    }
}

}  // namespace

void drawSparks(const ExplosionPicture& picture)
{
    if (!picture.sparks) return;
    SparkWalker walker(picture.sequence);
    sendRing(walker, static_cast<int>(picture.generations));
    if (picture.generations <= 1.0f) return;
    GenerationPoints& points = generationPoints();
    points.reserve(SparkWalker::mostPoints(picture.generations));
    ParticleState state(walker, points);  // set once for all the later generations
    int pending = 0;
    for (int generation = 1; static_cast<float>(generation) < picture.generations; ++generation) {
        const int count = walker.later(generation, points.xyz.data(), points.rgba.data());
        sendGeneration(points, count);
        pending += count;
        if (pending >= HAND_OVER_POINTS) {
            handOver();
            pending = 0;
        }
    }
}

void drawSparkGeneration(SparkWalker& walker, int generation, int frames)
{
    if (generation == 0) {
        sendRing(walker, frames);
        return;
    }
    GenerationPoints& points = generationPoints();
    points.reserve(numParticles + sparkCount(generation));
    const int count = walker.later(generation, points.xyz.data(), points.rgba.data());
    if (count == 0) return;
    ParticleState state(walker, points);
    sendGeneration(points, count);
}

void drawExplosion(const Explosion& explosion, const ExplosionPicture& picture)
{
    if (!picture.shown) return;
    Quadric quadric;
    MatrixGuard matrix;
    AttribGuard lighting(GL_LIGHTING_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);

    glTranslatef(explosion.x, explosion.y, explosion.z);
    glShadeModel(GL_SMOOTH);
    frontMaterial(bubbleColor);
    gluSphere(quadric, picture.radius, 10, 10);
    drawSparks(picture);
    glDisable(GL_BLEND);
}
