// Drawing of the maze: the floor, the walls of the rooms around the view circle, and the
// objects lying in view.
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <vector>

#include "draw/glutil.h"
#include "draw/items.h"
#include "draw/maze_draw.h"
#include "game/maze.h"
#include "base/options.h"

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

// The walls of the whole maze at one height, kept from frame to frame and made again when the
// maze, its size or the height changes: every box's vertices with their normals, row by row
// and, within a row, room by room, each room's boxes in a fixed order. Every wall is in it
// once: an inner wall by the room on its lower side, the near border walls only by the first
// row or column.
struct WallVertex {
    GLfloat normal[3];
    GLfloat position[3];
};

struct WallBox {
    int x, y;          // the room that draws it
    float x0, x1;      // its extent on the floor
    float z0, z1;
    GLuint first;      // its first vertex
};

constexpr int BOX_VERTICES = 20;  // five faces of four corners; no bottom

struct WallArrays {
    std::vector<Room> rooms;  // the maze they were made from
    int sizeX = -1, sizeY = -1;
    float hallWidth = 0.0f;
    float height = -1.0f;
    std::vector<WallVertex> vertices;
    std::vector<WallBox> boxes;
    std::vector<int> rowStart;  // the first box of each row of rooms, and the end of the last row
    std::vector<GLuint> indices;  // what the current frame draws

    bool madeFrom(const Maze* maze, float H) const
    {
        return maze->sizeX == sizeX && maze->sizeY == sizeY && maze->hallWidth == hallWidth &&
               H == height && maze->rooms == rooms;
    }

    void addBox(int x, int y, float x0, float x1, float z0, float z1, float H, const FaceOrder& faces)
    {
        boxes.push_back({x, y, x0, x1, z0, z1, static_cast<GLuint>(vertices.size())});
        const float xs[2] = {x0, x1};
        const float ys[2] = {0.0f, H};
        const float zs[2] = {z0, z1};
        for (const BoxFace* face : faces) {
            for (const auto& c : face->corners)
                vertices.push_back({{face->normal[0], face->normal[1], face->normal[2]},
                                    {xs[c[0]], ys[c[1]], zs[c[2]]}});
        }
    }

    void make(const Maze* maze, float H)
    {
        rooms = maze->rooms;
        sizeX = maze->sizeX;
        sizeY = maze->sizeY;
        hallWidth = maze->hallWidth;
        height = H;
        vertices.clear();
        boxes.clear();
        rowStart.clear();
        const float w = maze->hallWidth;
        for (int y = 0; y < sizeY; ++y) {
            rowStart.push_back(static_cast<int>(boxes.size()));
            for (int x = 0; x < sizeX; ++x) {
                const Room v = GetRoom(maze, x, y);
                const float left = x * w - 0.5f, right = (x + 1) * w + 0.5f;
                const float near = y * w - 0.5f, far = (y + 1) * w + 0.5f;
                if (!(v & DIR_PLUS_Y))
                    addBox(x, y, left, right, (y + 1) * w - 0.5f, (y + 1) * w + 0.5f, H, zWallFaces);
                if (y == 0 && !(v & DIR_MINUS_Y))
                    addBox(x, y, left, right, y * w - 0.5f, y * w + 0.5f, H, zWallFaces);
                if (x == 0 && !(v & DIR_MINUS_X))
                    addBox(x, y, x * w - 0.5f, x * w + 0.5f, near, far, H, xWallFaces);
                if (!(v & DIR_PLUS_X))
                    addBox(x, y, (x + 1) * w - 0.5f, (x + 1) * w + 0.5f, near, far, H, xWallFaces);
            }
        }
        rowStart.push_back(static_cast<int>(boxes.size()));
    }
};

WallArrays& wallArrays()
{
    // Reached from the drawing under GLUT's display callback, which carries no pointer of ours:
    // the walls live here from frame to frame.
    static WallArrays arrays;
    return arrays;
}

// What the current camera can see: the six planes of its view volume, in world coordinates.
// A box wholly outside one of them gives no pixel.
class ViewVolume {
public:
    ViewVolume()
    {
        GLdouble m[16], p[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        double clip[16];  // projection times modelview, column by column
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * m[c * 4 + k];
                clip[c * 4 + r] = sum;
            }
        // Clip coordinates x, y, z against w: w + x >= 0, w - x >= 0, and so on.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const double sign = side ? -1.0 : 1.0;
                for (int c = 0; c < 4; ++c)
                    planes_[axis * 2 + side][c] = clip[c * 4 + 3] + sign * clip[c * 4 + axis];
            }
    }

    // Whether any part of the box from (x0, 0, z0) to (x1, h, z1) may be inside. A box is
    // left out only when all its corners lie clearly outside one plane, by more than
    // rounding could make up.
    bool mayShow(float x0, float x1, float h, float z0, float z1) const
    {
        const double xs[2] = {x0, x1}, ys[2] = {0.0, h}, zs[2] = {z0, z1};
        for (const auto& plane : planes_) {
            bool outside = true;
            for (int corner = 0; corner < 8 && outside; ++corner) {
                const double x = xs[corner & 1], y = ys[(corner >> 1) & 1], z = zs[corner >> 2];
                const double d = plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
                if (d >= -MARGIN) outside = false;
            }
            if (outside) return false;
        }
        return true;
    }

private:
    // In clip coordinates: a twentieth of a unit, under a pixel even at the near plane.
    static constexpr double MARGIN = 0.05;
    double planes_[6][4];
};

// The walls of a block of rooms that the camera may see, in their fixed order: in one call, or
// without drawCaching one vertex at a time, each box a primitive of its own.
void drawWalls(const Maze* maze, GLenum primitive, float H, const Block& b)
{
    WallArrays& arrays = wallArrays();
    if (!arrays.madeFrom(maze, H)) arrays.make(maze, H);
    const ViewVolume view;
    const bool lines = primitive == GL_LINE_STRIP;
    const bool inOneCall = drawCaching;
    std::vector<GLuint>& indices = arrays.indices;
    indices.clear();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(WallVertex), arrays.vertices.data()->normal);
    glVertexPointer(3, GL_FLOAT, sizeof(WallVertex), arrays.vertices.data()->position);
    for (int y = b.y0; y < b.y1; ++y) {
        for (int i = arrays.rowStart[y]; i < arrays.rowStart[y + 1]; ++i) {
            const WallBox& box = arrays.boxes[static_cast<size_t>(i)];
            if (box.x < b.x0 || box.x >= b.x1) continue;
            if (!view.mayShow(box.x0, box.x1, H, box.z0, box.z1)) continue;
            if (!inOneCall) {
                glBegin(primitive);
                for (GLuint k = 0; k < BOX_VERTICES; ++k) glArrayElement(static_cast<GLint>(box.first + k));
                glEnd();
            } else if (lines) {
                // Each box is a strip of its own: its 19 edges as separate lines.
                for (GLuint k = 0; k + 1 < BOX_VERTICES; ++k) {
                    indices.push_back(box.first + k);
                    indices.push_back(box.first + k + 1);
                }
            } else {
                for (GLuint k = 0; k < BOX_VERTICES; ++k) indices.push_back(box.first + k);
            }
        }
    }
    if (!indices.empty())
        glDrawElements(lines ? GL_LINES : GL_QUADS, static_cast<GLsizei>(indices.size()),
                       GL_UNSIGNED_INT, indices.data());
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glNormal3f(0.0f, 1.0f, 0.0f);  // as the last top face (or the floor) leaves it
}

// Empty in the game; the frame benchmark sends the walls its own way here. DrawMaze asks it
// under GLUT's display callback, which carries no pointer of ours.
WallSender wallSender = nullptr;

}  // namespace

void setWallSender(WallSender sender)
{
    wallSender = sender;
}

void DrawMaze(const Maze* maze, float wallHeight, unsigned char texturedFloor, float cx, float cy,
              float cz, float r, int player)
{
    AttribGuard lighting(GL_LIGHTING_BIT);
    const GLenum primitive = thisGame.detailLevel != 0 ? GL_QUADS : GL_LINE_STRIP;
    const Block block{roomBound((cx - r) / ROOM_SIZE, maze->sizeX),
                      roomBound((cx + r) / ROOM_SIZE + 1.0, maze->sizeX),
                      roomBound((cz - r) / ROOM_SIZE, maze->sizeY),
                      roomBound((cz + r) / ROOM_SIZE + 1.0, maze->sizeY)};

    drawFloor(maze, primitive, texturedFloor);
    if (!(wallHeight > 0.0f)) return;

    // The walls go from arrays the game keeps, not from a display list: a list of the view
    // block, which changes as the bombs walk, made the driver's memory grow by tens of
    // megabytes over a long game.
    frontMaterial(wallColor);
    if (wallSender)
        wallSender(maze, primitive, wallHeight, block.x0, block.x1, block.y0, block.y1);
    else
        drawWalls(maze, primitive, wallHeight, block);
    handOver();  // the walls are filled while the bombs and items are worked out and sent

    for (const Object* o = maze->head; o; o = o->next) {
        const float dx = o->x - cx;
        const float dy = o->y - cy;
        const float dz = o->z - cz;
        const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
        if (d < o->radius + r || o->alwaysDraw) drawObject(*o, player);
    }
}
