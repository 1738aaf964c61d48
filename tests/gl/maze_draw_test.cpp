// Drawing the maze, checked on the geometry that reaches the GL (feedback mode).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "gl_support.h"
#include "draw/items.h"
#include "draw/maze_draw.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"
#include "game/world.h"

namespace {

// A maze whose rooms the test sets by hand, drawn through a flat projection: world x and z
// land on window x and y as 20 + 8 * coordinate, world height becomes depth. Culling is off so
// that every face a wall sends is seen.
struct MazeDrawing : ::testing::Test {
    Maze maze;
    Game saved = thisGame;

    void SetUp() override
    {
        resetGlState();
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, TEST_WIDTH, 0, TEST_HEIGHT, -1000, 1000);
        project(8);
        maze.hallWidth = 12.5f;
        setSize(2, 2);
    }
    void TearDown() override
    {
        thisGame = saved;
        maze.head = nullptr;
        resetGlState();
    }
    void project(float scale)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(20, 20, 0);
        glScalef(scale, scale, scale);
        const GLfloat swapYZ[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        glMultMatrixf(swapYZ);
    }
    void setSize(int x, int y)
    {
        maze.sizeX = x;
        maze.sizeY = y;
        maze.rooms.assign(static_cast<size_t>(x * y), 0);
    }
    std::vector<FeedbackPrimitive> draw(float height, float cx, float cz, float r, int detail = 0)
    {
        thisGame.detailLevel = detail;
        return captureFeedback([&] { DrawMaze(&maze, height, 0, cx, 0, cz, r, LEFT_PLAYER); });
    }
    // Line strips come back as single segments: the floor's outline gives 3, a box's 19.
    static int strips(const std::vector<FeedbackPrimitive>& prims)
    {
        if (prims.size() < 3 || (prims.size() - 3) % 19 != 0) return -1;
        return 1 + static_cast<int>((prims.size() - 3) / 19);
    }
};

// Boxes a block of rooms sends: a far wall per closed +y or +x side, and the near border walls
// only in row 0 and column 0.
int expectedBoxes(const Maze& m, int x0, int x1, int y0, int y1)
{
    int boxes = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Room v = GetRoom(&m, x, y);
            boxes += !(v & DIR_PLUS_Y) + !(v & DIR_PLUS_X);
            boxes += (y == 0 && !(v & DIR_MINUS_Y)) + (x == 0 && !(v & DIR_MINUS_X));
        }
    }
    return boxes;
}

TEST_F(MazeDrawing, WireFrameSendsOneStripPerBoxAndTheFloor)
{
    maze.rooms = {DIR_PLUS_X, DIR_MINUS_X | DIR_PLUS_Y, DIR_PLUS_X, DIR_MINUS_Y | DIR_MINUS_X};
    const auto prims = draw(8, 12.5f, 12.5f, 146.4f);
    ASSERT_EQ(strips(prims), 1 + 9);

    // The floor comes first, from corner (W + 1, -1) to (-1, -1) ...
    EXPECT_FLOAT_EQ(prims[0].vertices[0].x, 20 + 8 * 26.0f);
    EXPECT_FLOAT_EQ(prims[0].vertices[0].y, 20 + 8 * -1.0f);
    EXPECT_FLOAT_EQ(prims[0].vertices[1].x, 20 + 8 * -1.0f);
    // ... then room (0, 0)'s far z wall, from x -0.5 to 13 and z 12 to 13, starting on its -x
    // face at the top.
    const auto& wall = prims[3].vertices[0];
    EXPECT_FLOAT_EQ(wall.x, 20 + 8 * -0.5f);
    EXPECT_FLOAT_EQ(wall.y, 20 + 8 * 12.0f);
    const auto& lastOfWall = prims[3 + 18].vertices[1];  // top face's last corner (X0, H, Z0)
    EXPECT_FLOAT_EQ(lastOfWall.x, 20 + 8 * -0.5f);
    EXPECT_FLOAT_EQ(lastOfWall.y, 20 + 8 * 12.0f);
}

TEST_F(MazeDrawing, SolidBoxesHaveFiveFacesAndNoBottom)
{
    // every inner side open: only the border walls stand, two per side of the maze
    maze.rooms[0] = DIR_PLUS_X | DIR_PLUS_Y;
    maze.rooms[1] = DIR_MINUS_X | DIR_PLUS_Y;
    maze.rooms[2] = DIR_PLUS_X | DIR_MINUS_Y;
    maze.rooms[3] = DIR_MINUS_X | DIR_MINUS_Y;
    const auto prims = draw(8, 12.5f, 12.5f, 146.4f, 1);
    const int boxes = expectedBoxes(maze, 0, 2, 0, 2);
    EXPECT_EQ(boxes, 8);
    EXPECT_EQ(prims.size(), static_cast<size_t>(2 + boxes * 5 * 2)) << "quads arrive as two triangles";
    for (const auto& p : prims) {
        for (const auto& v : p.vertices) EXPECT_LE(v.z, 0.5f + 1e-4f) << "nothing below the floor";
    }
}

TEST_F(MazeDrawing, OnlyTheRoomsAroundTheViewCircle)
{
    setSize(16, 16);
    project(1.25f);  // the whole maze inside the window
    gameSrand(3);
    BuildMaze(&maze);
    struct Case { float cx, cz, r; int x0, x1, y0, y1; };
    const Case cases[] = {
        {100, 100, 10, 7, 9, 7, 9},         // an inner block
        {0, 0, 20, 0, 2, 0, 2},             // reaches past the low corner: clipped
        {200, 150, 30, 13, 16, 9, 15},      // reaches past the high edge
        {-500, -500, 10, 0, 0, 0, 0},       // wholly outside: no walls
        {100, 100, 146.4f, 0, 16, 0, 16},   // the game's circle covers everything
    };
    for (const Case& c : cases) {
        const auto prims = draw(8, c.cx, c.cz, c.r);
        EXPECT_EQ(strips(prims), 1 + expectedBoxes(maze, c.x0, c.x1, c.y0, c.y1))
            << "circle at " << c.cx << ", " << c.cz;
    }
}

// An object that counts how often it is drawn.
struct Marker : Object {
    int drawn = 0;
    Marker(float px, float pz, float r, unsigned char always = 0)
    {
        x = px;
        z = pz;
        radius = r;
        alwaysDraw = always;
    }
};

// Counts the drawings of markers in place of drawing them.
void countMarker(const Object& object, int)
{
    const_cast<Marker&>(static_cast<const Marker&>(object)).drawn++;
}

TEST_F(MazeDrawing, ObjectsInViewOnly)
{
    setObjectDrawing(countMarker);
    struct Restore {
        ~Restore() { setObjectDrawing(nullptr); }
    } restore;
    Marker inside(12, 0, 1), edge(20, 0, 1), outside(30, 0, 1), explosion(90, 0, 1, 1);
    for (Marker* m : {&inside, &edge, &outside, &explosion}) linkList(&maze, m);
    draw(8, 0, 0, 19);  // edge lies exactly at radius + r
    EXPECT_EQ(inside.drawn, 1);
    EXPECT_EQ(edge.drawn, 0);
    EXPECT_EQ(outside.drawn, 0);
    EXPECT_EQ(explosion.drawn, 1);

    const auto prims = draw(0, 0, 0, 19);
    EXPECT_EQ(strips(prims), 1) << "at wall height 0 only the floor is drawn";
    EXPECT_EQ(inside.drawn, 1);
    EXPECT_EQ(explosion.drawn, 1) << "nor any object, not even an explosion";
}

TEST_F(MazeDrawing, TextureIsAlwaysOffAfterTheFloor)
{
    for (int detail : {0, 1, 2}) {
        thisGame.detailLevel = detail;
        DrawMaze(&maze, 8, 1, 12, 0, 12, 100, LEFT_PLAYER);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "detail " << detail;
    }
}

}  // namespace
