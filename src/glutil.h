// glutil: small helpers for the drawing code: scope guards for matrix and attribute pushes, a
// GLU quadric guard set up from the detail level, material calls with the game's colours, and
// onError, the GLU error callback of every quadric.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "options.h"

// Holds one more reference on the loaded GL driver so that it stays mapped until the process
// ends; the leak check at exit can then name (and suppress) the driver's own allocations.
void keepDriverLoaded();

// Writes "GL Error: <text>" on standard error and ends the game with status 0.
void onError(GLenum errorCode);

class MatrixGuard {
public:
    MatrixGuard() { glPushMatrix(); }
    ~MatrixGuard() { glPopMatrix(); }
    MatrixGuard(const MatrixGuard&) = delete;
    MatrixGuard& operator=(const MatrixGuard&) = delete;
};

class AttribGuard {
public:
    explicit AttribGuard(GLbitfield mask) { glPushAttrib(mask); }
    ~AttribGuard() { glPopAttrib(); }
    AttribGuard(const AttribGuard&) = delete;
    AttribGuard& operator=(const AttribGuard&) = delete;
};

// A GLU quadric for the length of one drawing call, with onError registered.
class Quadric {
public:
    // Filled and smooth, as the items draw.
    Quadric();
    // Style and normals from the detail level: 0 lines and flat, 1 filled and flat, 2 smooth.
    explicit Quadric(int detailLevel);
    ~Quadric();
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;
    operator GLUquadric*() const { return q_; }

private:
    GLUquadric* q_;
};

inline void material(GLenum face, GLenum pname, const Color& c) { glMaterialfv(face, pname, c.data()); }
inline void frontMaterial(const Color& c) { material(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c); }
