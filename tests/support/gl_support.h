// GL test helpers: every GL test draws into one hidden 400 x 300 GLUT window made once for the
// whole run (see gl_main.cpp). Geometry is checked in GL feedback mode, pictures by reading
// back pixels of the back buffer.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <functional>
#include <vector>

constexpr int TEST_WIDTH = 400;
constexpr int TEST_HEIGHT = 300;

// The GLUT window id of the test window.
int testWindow();

// Resets the window to the game's start state: the game's init() GL state (lights, culling,
// depth test), the game's projection, and a cleared frame.
void resetGlState();

// One primitive that feedback mode reported.
struct FeedbackPrimitive {
    GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POLYGON_TOKEN, ...
    struct Vertex {
        float x, y, z;           // window pixels and depth
        std::array<float, 4> color;
    };
    std::vector<Vertex> vertices;
    float passThrough = 0;  // the value of the last glPassThrough marker before it
};

// Runs `draw` in GL_3D_COLOR feedback mode and returns what reached the window.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw,
                                               size_t bufferFloats = 1 << 22);

// Takes feedback vertices (window pixels and depth) back to world coordinates through the camera
// that was current when it was made.
class WindowToWorld {
public:
    WindowToWorld();
    std::array<double, 3> operator()(const FeedbackPrimitive::Vertex& v) const;

private:
    std::array<GLdouble, 16> modelview_{};
    std::array<GLdouble, 16> projection_{};
    std::array<GLint, 4> viewport_{};
};

// Reads the RGB pixels of the back buffer (bottom row first).
std::vector<unsigned char> readPixels();

// Counts pixels whose RGB lies within `tolerance` of the given colour (0..255 per channel).
int countPixels(const std::vector<unsigned char>& rgb, int r, int g, int b, int tolerance = 8);

// Sets up a simple camera looking at (cx, cy, cz) from `distance` away along +z and above.
void lookAt(float ex, float ey, float ez, float cx, float cy, float cz);
