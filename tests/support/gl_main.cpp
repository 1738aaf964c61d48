// The GL tests share one real GL context: a hidden GLUT window made once before any test runs.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/clock.h"
#include "draw/glutil.h"
#include "gl_support.h"
#include "app/shell.h"
#include "base/cue.h"

namespace {

// GLUT id of the hidden test window; it stays 0 until GlEnvironment::SetUp creates the window, and
// testWindow() hands it out.
int window = 0;

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // glutInit wants a writable argc and argv, so a one-entry argument list is built here with
        // a trailing null.
        int argc = 1;
        char name[] = "kablor_gl_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowPosition(0, 0);
        glutInitWindowSize(TEST_WIDTH, TEST_HEIGHT);
        window = glutCreateWindow("Kablor tests");
        // GLUT expects each window to have a display callback; the tests draw directly, so this
        // one draws nothing.
        glutDisplayFunc([] {});
        glutHideWindow();
        keepDriverLoaded();
        // Runs only after glutCreateWindow, so the new window is the current context the game's GL
        // state goes into.
        resetGlState();
    }
};

// Reads one GL_3D_COLOR feedback vertex, seven floats (x, y, z, then RGBA), and moves p past them.
void captureVertex(const GLfloat*& p, FeedbackPrimitive& prim)
{
    FeedbackPrimitive::Vertex v;
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    v.color = {p[3], p[4], p[5], p[6]};
    prim.vertices.push_back(v);
    p += 7;
}

}  // namespace

int testWindow()
{
    return window;
}

void resetGlState()
{
    glutSetWindow(window);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHT1);
    glShadeModel(GL_SMOOTH);
    init();
    reshape(TEST_WIDTH, TEST_HEIGHT);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw, size_t bufferFloats)
{
    std::vector<GLfloat> buffer(bufferFloats);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative value if the
    // buffer overflowed.
    const GLint count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer too small";
    std::vector<FeedbackPrimitive> out;
    float marker = 0;
    const GLfloat* p = buffer.data();
    // A negative count parses nothing, so an overflow yields an empty list after the expectation
    // fails.
    const GLfloat* end = p + (count > 0 ? count : 0);
    while (p < end) {
        const GLenum token = static_cast<GLenum>(*p++);
        FeedbackPrimitive prim;
        prim.token = token;
        prim.passThrough = marker;
        switch (token) {
        // Pass-through markers become no primitive; they tag later ones. For example, the tokens
        // PASS_THROUGH 3 then POINT give one point with passThrough 3.
        case GL_PASS_THROUGH_TOKEN:
            marker = *p++;
            continue;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            captureVertex(p, prim);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            captureVertex(p, prim);
            captureVertex(p, prim);
            break;
        case GL_POLYGON_TOKEN: {
            // A polygon token is followed by its vertex count, then that many vertices.
            const int n = static_cast<int>(*p++);
            for (int i = 0; i < n; ++i) captureVertex(p, prim);
            break;
        }
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            // The length of an unknown token's data is unknown, so parsing stops here.
            return out;
        }
        out.push_back(std::move(prim));
    }
    return out;
}

WindowToWorld::WindowToWorld()
{
    // Takes a snapshot of the camera now; later matrix changes do not affect this converter.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
}

std::array<double, 3> WindowToWorld::operator()(const FeedbackPrimitive::Vertex& v) const
{
    std::array<double, 3> p{};
    gluUnProject(v.x, v.y, v.z, modelview_.data(), projection_.data(), viewport_.data(), &p[0],
                 &p[1], &p[2]);
    return p;
}

std::vector<unsigned char> readPixels()
{
    std::vector<unsigned char> rgb(TEST_WIDTH * TEST_HEIGHT * 3);
    glReadBuffer(GL_BACK);
    // Packs rows with no padding, so the data fits the width times height times 3 buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, TEST_WIDTH, TEST_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

int countPixels(const std::vector<unsigned char>& rgb, int r, int g, int b, int tolerance)
{
    int n = 0;
    // The i + 2 bound skips a trailing partial triple. The bytes widen to int, so the differences
    // can be negative.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (std::abs(rgb[i] - r) <= tolerance && std::abs(rgb[i + 1] - g) <= tolerance &&
            std::abs(rgb[i + 2] - b) <= tolerance)
            ++n;
    }
    return n;
}

void lookAt(float ex, float ey, float ez, float cx, float cy, float cz)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(ex, ey, ez, cx, cy, cz, 0, 1, 0);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The clock and cue sink are fixed before wireGame, and gtest owns the environment, which sets
    // up the window before the first test.
    setGameClock([] { return 0; });
    setCueSink([](const char*) {});
    wireGame();
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);
    return RUN_ALL_TESTS();
}
