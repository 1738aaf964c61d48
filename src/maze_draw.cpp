// Drawing of the maze: the floor, the walls of the rooms around the view circle, and the
// objects lying in view.
#include <GL/gl.h>

#include <array>
#include <cmath>

#include "glutil.h"
#include "maze.h"
#include "options.h"

namespace {

constexpr Color floorColor{0.7f, 0.7f, 1.0f, 1.0f};
constexpr Color texturedFloorColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color wallColor{0.5f, 0.5f, 0.5f, 1.0f};

// A face of a wall box: its normal and four corners, each corner picking the low (0) or high
// (1) value along x, y and z. Every face winds counter-clockwise seen from outside the box.
struct BoxFace {
    std::array<float, 3> normal;
    std::array<std::array<int, 3>, 4> corners;
};

constexpr BoxFace minusX{{-1, 0, 0}, {{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}}};
constexpr BoxFace plusX{{1, 0, 0}, {{{1, 1, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}}}};
constexpr BoxFace plusZ{{0, 0, 1}, {{{0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}}};
constexpr BoxFace minusZ{{0, 0, -1}, {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}}};
constexpr BoxFace top{{0, 1, 0}, {{{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}}};

// Walls along x show their ends first; walls along z their sides first.
using FaceOrder = std::array<const BoxFace*, 5>;
constexpr FaceOrder zWallFaces{&minusX, &plusX, &plusZ, &minusZ, &top};
constexpr FaceOrder xWallFaces{&plusZ, &minusZ, &minusX, &plusX, &top};

// One wall box from (x0, 0, z0) to (x1, height, z1), without a bottom face, as one primitive.
void drawBox(GLenum primitive, float x0, float x1, float z0, float z1, float height,
             const FaceOrder& faces)
{
    const float xs[2] = {x0, x1};
    const float ys[2] = {0.0f, height};
    const float zs[2] = {z0, z1};
    glBegin(primitive);
    for (const BoxFace* face : faces) {
        glNormal3fv(face->normal.data());
        for (const auto& c : face->corners) glVertex3f(xs[c[0]], ys[c[1]], zs[c[2]]);
    }
    glEnd();
}

void drawFloor(const Maze* maze, GLenum primitive, unsigned char texturedFloor)
{
    if (texturedFloor && thisGame.detailLevel == 2) {
        frontMaterial(texturedFloorColor);
        glEnable(GL_TEXTURE_2D);
    } else {
        frontMaterial(floorColor);
    }
    const float w = maze->hallWidth;
    const float W = maze->sizeX * w;
    const float D = maze->sizeY * w;
    const float s = 3.0f * maze->sizeX;
    const float t = 3.0f * maze->sizeY;
    glBegin(primitive);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(W + 1.0f, 0.0f, -1.0f);
    glTexCoord2f(s, 0.0f);
    glVertex3f(-1.0f, 0.0f, -1.0f);
    glTexCoord2f(s, t);
    glVertex3f(-1.0f, 0.0f, D + 1.0f);
    glTexCoord2f(0.0f, t);
    glVertex3f(W + 1.0f, 0.0f, D + 1.0f);
    glEnd();
    if (texturedFloor) glDisable(GL_TEXTURE_2D);
}

// A room column or row bound of the view block, truncated toward zero and kept in 0..size.
int roomBound(double position, int size)
{
    if (!(position > 0.0)) return 0;
    if (position >= size) return size;
    return static_cast<int>(position);
}

// The rooms x0 <= x < x1, y0 <= y < y1 of the view block.
struct Block {
    int x0, x1, y0, y1;
    bool operator==(const Block& o) const
    {
        return x0 == o.x0 && x1 == o.x1 && y0 == o.y0 && y1 == o.y1;
    }
};

// The walls of a block of rooms, row by row and, within a row, room by room, each room's boxes
// in a fixed order. Every wall is drawn once: an inner wall by the room on its lower side, the
// near border walls only by the first row or column.
void drawWalls(const Maze* maze, GLenum primitive, float H, const Block& b)
{
    const float w = maze->hallWidth;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            const Room v = GetRoom(maze, x, y);
            const float left = x * w - 0.5f, right = (x + 1) * w + 0.5f;
            const float near = y * w - 0.5f, far = (y + 1) * w + 0.5f;
            if (!(v & DIR_PLUS_Y))
                drawBox(primitive, left, right, (y + 1) * w - 0.5f, (y + 1) * w + 0.5f, H, zWallFaces);
            if (y == 0 && !(v & DIR_MINUS_Y))
                drawBox(primitive, left, right, y * w - 0.5f, y * w + 0.5f, H, zWallFaces);
            if (x == 0 && !(v & DIR_MINUS_X))
                drawBox(primitive, x * w - 0.5f, x * w + 0.5f, near, far, H, xWallFaces);
            if (!(v & DIR_PLUS_X))
                drawBox(primitive, (x + 1) * w - 0.5f, (x + 1) * w + 0.5f, near, far, H, xWallFaces);
        }
    }
}

}  // namespace

void DrawMaze(Maze* maze, float wallHeight, unsigned char texturedFloor, float cx, float cy,
              float cz, float r)
{
    AttribGuard lighting(GL_LIGHTING_BIT);
    const GLenum primitive = thisGame.detailLevel != 0 ? GL_QUADS : GL_LINE_STRIP;
    const Block block{roomBound((cx - r) / ROOM_SIZE, maze->sizeX),
                      roomBound((cx + r) / ROOM_SIZE + 1.0, maze->sizeX),
                      roomBound((cz - r) / ROOM_SIZE, maze->sizeY),
                      roomBound((cz + r) / ROOM_SIZE + 1.0, maze->sizeY)};

    drawFloor(maze, primitive, texturedFloor);
    if (!(wallHeight > 0.0f)) return;

    // The walls are sent afresh every frame: kept as a display list of the view block, which
    // changes as the bombs walk, the driver's memory grew by tens of megabytes over a long game.
    frontMaterial(wallColor);
    drawWalls(maze, primitive, wallHeight, block);
    handOver();  // the walls are filled while the bombs and items are worked out and sent

    for (Object* o = maze->head; o;) {
        Object* next = o->next;  // an explosion's draw may release its own object
        const float dx = o->x - cx;
        const float dy = o->y - cy;
        const float dz = o->z - cz;
        const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
        if ((d < o->radius + r || o->alwaysDraw) && o->draw) o->draw(o);
        o = next;
    }
}
