/*
 * Holds the GL error handler, a hook that pins the loaded GL driver, and the Quadric guard. The
 * guard makes a GLU quadric with onError as its error callback and deletes it in its destructor.
 */
#include "glutil.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>

void onError(GLenum errorCode)
{
    std::fprintf(stderr, "GL Error: %s\n", reinterpret_cast<const char*>(gluErrorString(errorCode)));
    std::exit(0);
}

void keepDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libGLX_mesa")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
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
