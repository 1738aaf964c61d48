// Drawing of the explosion: the translucent bubble and the sparks of one view's picture, as that
// view's step worked them out (game/explosion.h). The drawing changes nothing of the explosion.
#include <GL/gl.h>
#include <GL/glu.h>

#include <tuple>

#include "base/options.h"
#include "draw/glutil.h"
#include "draw/items.h"
#include "game/explosion.h"

namespace {

constexpr GLfloat STREAM_POINT_SIZE = 1.0f;
constexpr GLfloat SPARK_POINT_SIZE = 1.5f;
constexpr GLfloat STREAM_SHININESS = 100.0f;

constexpr Color bubbleColor{1.0f, 0.5f, 0.2f, 0.2f};

// The later generations' points go to the renderer in parts of at least this many points, each
// filled by the renderer's own threads while the next part is sent. A hand-over after every
// generation cost more than it gained (the renderer's threads woken and parked some thirty times
// a frame), none at all left them idle until the frame was shown; parts of some 3,000 points (a
// fifth of a full-grown explosion's) measured fastest.
constexpr int HAND_OVER_POINTS = 3000;

// Generation 0: each stream's start and end point, lit with the stream's colour as its emission,
// ambient, diffuse and specular material.
void sendRing(const ExplosionPicture& picture)
{
    glPointSize(STREAM_POINT_SIZE);
    glBegin(GL_POINTS);
    for (int i = 0; i < numParticles; ++i) {
        const float* p = &picture.ringPoints[6 * static_cast<size_t>(i)];
        const float* c = &picture.ringColors[4 * static_cast<size_t>(i)];
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, STREAM_SHININESS);
        glVertex3fv(p);
        glVertex3fv(p + 3);
    }
    glEnd();
}

// The drawing state of the later generations' points, set once for all of them: with
// drawCaching, the points' colours tracked as the ambient and diffuse material of both faces and
// the vertex and colour arrays in use. At the end the material is the colour of the last point,
// as points sent one by one with a material call for each would leave it, and the current colour
// is as it was.
class ParticleState {
public:
    explicit ParticleState(const ExplosionPicture& picture) : picture_(picture)
    {
        if (!drawCaching) return;
        glGetFloatv(GL_CURRENT_COLOR, current_);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, picture.xyz.data());
        glColorPointer(4, GL_FLOAT, 0, picture.rgba.data());
    }
    ~ParticleState()
    {
        if (drawCaching) {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            glColor4fv(current_);
        }
        material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, picture_.last);
    }
    ParticleState(const ParticleState&) = delete;
    ParticleState& operator=(const ParticleState&) = delete;

private:
    const ExplosionPicture& picture_;
    GLfloat current_[4] = {0, 0, 0, 0};
};

// One later generation's points, each lit with its colour as the ambient and diffuse material of
// both faces: inside a ParticleState with drawCaching, one call per batch; otherwise every point
// on its own after its colour.
void sendGeneration(const ExplosionPicture& picture, const SparkGeneration& g)
{
    for (const auto& [first, count, size] :
         {std::tuple<GLsizei, GLsizei, GLfloat>{g.first, g.streams, STREAM_POINT_SIZE},
          {g.first + g.streams, g.sparks, SPARK_POINT_SIZE}}) {
        if (count == 0) continue;
        glPointSize(size);
        if (drawCaching) {
            glDrawArrays(GL_POINTS, first, count);
            continue;
        }
        glBegin(GL_POINTS);
        for (GLsizei i = first; i < first + count; ++i) {
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, &picture.rgba[4 * static_cast<size_t>(i)]);
            glVertex3fv(&picture.xyz[3 * static_cast<size_t>(i)]);
        }
        glEnd();
    }
}

}  // namespace

void drawSparks(const ExplosionPicture& picture)
{
    if (picture.ring) sendRing(picture);
    if (picture.generations.empty()) return;
    ParticleState state(picture);  // set once for all the later generations
    int pending = 0;
    for (const SparkGeneration& g : picture.generations) {
        sendGeneration(picture, g);
        pending += g.streams + g.sparks;
        if (pending >= HAND_OVER_POINTS) {
            handOver();
            pending = 0;
        }
    }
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
