#include "glutil.h"

#include <cstdio>
#include <cstdlib>

void onError(GLenum errorCode)
{
    std::fprintf(stderr, "GL Error: %s\n", reinterpret_cast<const char*>(gluErrorString(errorCode)));
    std::exit(0);
}

namespace {
GLUquadric* newQuadric(GLenum style, GLenum normals)
{
    GLUquadric* q = gluNewQuadric();
    if (!q) onError(GLU_OUT_OF_MEMORY);
    gluQuadricCallback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
    gluQuadricDrawStyle(q, style);
    gluQuadricNormals(q, normals);
    return q;
}
}  // namespace

Quadric::Quadric() : q_(newQuadric(GLU_FILL, GLU_SMOOTH)) {}

Quadric::Quadric(int detailLevel)
    : q_(newQuadric(detailLevel == 0 ? GLU_LINE : GLU_FILL, detailLevel == 2 ? GLU_SMOOTH : GLU_FLAT))
{
}

Quadric::~Quadric()
{
    gluDeleteQuadric(q_);
}
