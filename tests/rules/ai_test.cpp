// The computer opponent: its turns and looks, the node stacks, the route search through the
// maze (hard: the direct path; easy: the whole wall-following walk) and the route following
// that turns a route into heading and walk requests.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "game/detonator.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "game/world.h"

namespace {

constexpr double PI = 3.141592653589793;

// A maze whose walls a test lays by hand (or generates), with the items it links into it
// destroyed on the way out.
struct TestMaze : Maze {
    // Every room starts at zero, so no direction bit is set and, as the looks and passageOpen read
    // the rooms, no passage is open until carve or BuildMaze opens one. The hall width of 12.5 is
    // the room width that centre and the bomb positions below assume.
    TestMaze(int sx, int sy)
    {
        sizeX = sx;
        sizeY = sy;
        hallWidth = 12.5f;
        rooms.assign(static_cast<size_t>(sx * sy), 0);
    }
    // Destroys whatever was linked into the maze, such as the detonators the tests lay. Copying is
    // deleted because two copies would remove the same items twice.
    ~TestMaze() { RemoveObjects(this); }
    TestMaze(const TestMaze&) = delete;
    TestMaze& operator=(const TestMaze&) = delete;

    // Opens the passages of a walk from room (x, y), one direction code per step.
    void carve(int x, int y, std::initializer_list<int> steps)
    {
        // OpenWall moves x and y on by reference, so each step starts where the last one ended. A
        // result of -1 fails the assertion, which returns from carve only, so the test goes on and
        // the later checks fail instead.
        for (int step : steps) ASSERT_NE(OpenWall(this, &x, &y, step), -1);
    }
};

// Lays a detonator of the given colour at (x, z), in front of the maze's list.
Detonator* placeDetonator(Maze& maze, float x, float z, const Color& color = CARDINAL)
{
    // The returned pointer lets a test destroy this one detonator before laying the next; any left
    // over go with the maze's destructor.
    Detonator* detonator = CreateDetonator(color.data());
    detonator->x = x;
    detonator->z = z;
    linkList(&maze, detonator);
    return detonator;
}

// The coordinate of a room's middle along either axis: room 2 gives (2 + 0.5) * 12.5 = 31.25.
float centre(int room)
{
    return static_cast<float>((room + 0.5) * 12.5);
}

// A computer-driven bomb standing at (x, z), not made through initBomb so that nothing is
// planned before the test asks for it.
Bomb robotAt(float x, float z, Difficulty difficulty)
{
    // Only the fields the search and the route following read are set; robot = 1 marks the bomb as
    // computer-driven, and the AZURE colour makes AZURE detonators its own.
    Bomb bomb;
    bomb.radius = 1.8f;
    bomb.y = 2.43f;
    bomb.x = x;
    bomb.z = z;
    bomb.color = AZURE;
    bomb.robot = 1;
    bomb.difficulty = difficulty;
    return bomb;
}

// A route node reduced to its room and direction code, comparable and printable, so a failing
// EXPECT_EQ on two routes lists every step.
struct Step {
    int x;
    int y;
    int dir;
    bool operator==(const Step& o) const { return x == o.x && y == o.y && dir == o.dir; }
};

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << "(" << s.x << "," << s.y << " dir " << s.dir << ")";
}

Step stepOf(const PathNode* node)
{
    return {node->x, node->y, node->pathDirection};
}

// Pops and deletes nodes until the list is empty; it does nothing on a null list.
void freeList(PathNode* list)
{
    while (list) delete removeNodeFromFront(&list);
}

// A route that the test owns from the search on.
struct Route {
    // The head of the searched route, owned and freed by this object; copying is deleted so the
    // nodes are never freed twice.
    PathNode* head;
    explicit Route(PathNode* h) : head(h) {}
    ~Route() { freeList(head); }
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;
    std::vector<Step> steps() const
    {
        std::vector<Step> out;
        for (const PathNode* n = head; n; n = n->next)
            out.push_back({n->x, n->y, n->pathDirection});
        return out;
    }
};

// The pointer to the last link lets each new node be appended in place, so the nodes come out in
// the order given and the first step is the head.
PathNode* makeList(std::initializer_list<Step> steps)
{
    PathNode* head = nullptr;
    PathNode** tail = &head;
    for (const Step& s : steps) {
        *tail = new PathNode{s.x, s.y, static_cast<unsigned char>(s.dir), nullptr};
        tail = &(*tail)->next;
    }
    return head;
}

// The turns as the game defines them, independent of the code under test.
struct Turn {
    int dir;
    int right;
    int left;
    int back;
    int dx;
    int dy;
};
// One row per direction code: the code reached by turning right, left and back from it, and the
// grid offset of one step that way. The routes below show the codes are 1 (+y), 2 (-y), 4 (+x) and
// 8 (-x).
const Turn turns[] = {
    {DIR_PLUS_Y, DIR_PLUS_X, DIR_MINUS_X, DIR_MINUS_Y, 0, 1},
    {DIR_MINUS_Y, DIR_MINUS_X, DIR_PLUS_X, DIR_PLUS_Y, 0, -1},
    {DIR_PLUS_X, DIR_MINUS_Y, DIR_PLUS_Y, DIR_MINUS_X, 1, 0},
    {DIR_MINUS_X, DIR_PLUS_Y, DIR_MINUS_Y, DIR_PLUS_X, -1, 0},
};

const Turn& turnOf(int dir)
{
    for (const Turn& t : turns)
        if (t.dir == dir) return t;
    // Records a non-fatal failure and hands back the first row so the caller can go on and report
    // the rest.
    ADD_FAILURE() << "not a direction: " << dir;
    return turns[0];
}

// Direction of the single step from room a to room b, or 0 if they are not neighbours.
int stepBetween(const Step& a, const Step& b)
{
    for (const Turn& t : turns)
        if (b.x - a.x == t.dx && b.y - a.y == t.dy) return t.dir;
    return 0;
}

// A passage counts as open only if both rooms have it: stepping from (0,0) to (1,0) needs
// DIR_PLUS_X in (0,0) and DIR_MINUS_X, its back code, in (1,0).
bool passageOpen(const Maze& maze, const Step& a, const Step& b)
{
    const int dir = stepBetween(a, b);
    return dir != 0 && (GetRoom(&maze, a.x, a.y) & dir) &&
           (GetRoom(&maze, b.x, b.y) & turnOf(dir).back);
}

// The one path of a perfect maze between two rooms, found by a breadth-first search.
std::vector<Step> treePath(const Maze& maze, int sx, int sy, int gx, int gy)
{
    // Rooms are indexed x + y * sizeX; from holds each reached room's predecessor, -1 for rooms
    // not reached yet, and the start points at itself so the walk back knows where to stop.
    const int n = maze.sizeX * maze.sizeY;
    std::vector<int> from(static_cast<size_t>(n), -1);
    std::vector<int> dirIn(static_cast<size_t>(n), 0);
    std::queue<int> open;
    const int start = sx + sy * maze.sizeX;
    from[static_cast<size_t>(start)] = start;
    open.push(start);
    while (!open.empty()) {
        const int at = open.front();
        open.pop();
        const int x = at % maze.sizeX;
        const int y = at / maze.sizeX;
        for (const Turn& t : turns) {
            if (!(GetRoom(&maze, x, y) & t.dir)) continue;
            const int to = (x + t.dx) + (y + t.dy) * maze.sizeX;
            if (from[static_cast<size_t>(to)] != -1) continue;
            from[static_cast<size_t>(to)] = at;
            dirIn[static_cast<size_t>(to)] = t.dir;
            open.push(to);
        }
    }
    std::vector<Step> path;
    // Walks back from the goal through the predecessors, putting each room in front, so each step
    // carries the direction it was entered by; a goal never reached gives an empty path.
    for (int at = gx + gy * maze.sizeX; at != start; at = from[static_cast<size_t>(at)]) {
        if (from[static_cast<size_t>(at)] == -1) return {};
        const Step room{at % maze.sizeX, at / maze.sizeX, dirIn[static_cast<size_t>(at)]};
        path.insert(path.begin(), room);
    }
    // The start room carries DIR_PLUS_Y because the searched routes begin with that code. With the
    // start in the goal room the path is this one node.
    path.insert(path.begin(), {sx, sy, DIR_PLUS_Y});
    return path;
}

// Everything the computer opponent reads from the settings is restored after each test.
class AiTest : public ::testing::Test {
protected:
    // A copy of the settings taken when the fixture is made; TearDown puts it back. SetUp turns
    // detonators on, since without them the route search ends the process (see
    // WithoutAGoalTheGameEnds).
    Game saved = thisGame;
    void SetUp() override { thisGame.detonators = 1; }
    void TearDown() override { thisGame = saved; }
};

// ---------------------------------------------------------------------------------------------
// Turns and looks

using AiTurnsAndLooks = AiTest;

TEST_F(AiTurnsAndLooks, TurnsFollowTheGridTable)
{
    for (const Turn& t : turns) {
        EXPECT_EQ(turnRight(t.dir), t.right) << t.dir;
        EXPECT_EQ(turnLeft(t.dir), t.left) << t.dir;
        EXPECT_EQ(turnLeft(turnLeft(t.dir)), t.back) << t.dir;
        // Only the low eight bits of the argument count.
        EXPECT_EQ(turnRight(t.dir | 0x300), t.right) << t.dir;
        // Subtracting 0x100 gives a negative number whose low byte is still the code.
        EXPECT_EQ(turnLeft(t.dir - 0x100), t.left) << t.dir;
    }
}

TEST_F(AiTurnsAndLooks, LooksTestTheSideNamedByTheTableInEveryRoomValue)
{
    TestMaze maze(1, 1);
    for (const Turn& t : turns) {
        // The four codes are the bits 1, 2, 4 and 8, so the values 0 to 15 cover every combination
        // of open sides.
        for (int v = 0; v < 16; ++v) {
            maze.rooms[0] = static_cast<Room>(v);
            EXPECT_EQ(lookRight(&maze, 0, 0, t.dir), (v & t.right) ? 1 : 0) << t.dir << " " << v;
            EXPECT_EQ(lookForward(&maze, 0, 0, t.dir), (v & t.dir) ? 1 : 0) << t.dir << " " << v;
            EXPECT_EQ(lookLeft(&maze, 0, 0, t.dir), (v & t.left) ? 1 : 0) << t.dir << " " << v;
        }
    }
}

TEST_F(AiTurnsAndLooks, LooksGiveZeroForAnythingButTheFourCodes)
{
    TestMaze maze(1, 1);
    maze.rooms[0] = DIR_PLUS_Y | DIR_MINUS_Y | DIR_PLUS_X | DIR_MINUS_X;
    // Zero, combinations of codes, values above 15 and negatives. 0x101 and 0x104 have a code as
    // their low byte, so unlike the turns the looks do not reduce their argument to its low byte.
    for (int dir : {0, 3, 5, 6, 12, 15, 16, 0x101, 0x104, -1, -255}) {
        EXPECT_EQ(lookRight(&maze, 0, 0, dir), 0) << dir;
        EXPECT_EQ(lookForward(&maze, 0, 0, dir), 0) << dir;
        EXPECT_EQ(lookLeft(&maze, 0, 0, dir), 0) << dir;
    }
}

using AiTurnsDeathTest = AiTest;

// The turn messages go to standard output. The dying child sends its standard output where
// the death test reads, and its standard error nowhere, so only what reaches standard output
// can match.
void turnReadingStandardOutput(int (*turn)(int), int dir)
{
    // Flushed first so nothing buffered in the parent is written again by the child through the
    // redirected stream.
    std::fflush(stdout);
    // Standard output now goes where the death test reads; standard error is sent to /dev/null
    // next.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
    turn(dir);
}

TEST_F(AiTurnsDeathTest, InvalidDirectionsEndTheGameWithTheirLowByteInHex)
{
    // The expected hex is the low byte in lowercase without leading zeros: -1 gives ff, 0x105
    // gives 5.
    const struct {
        int (*turn)(int);
        const char* name;
        int dir;
        const char* hex;
    } cases[] = {
        {turnRight, "turnRight", 0, "0"},
        {turnRight, "turnRight", 0x10, "10"},
        {turnRight, "turnRight", -1, "ff"},
        {turnLeft, "turnLeft", 3, "3"},
        {turnLeft, "turnLeft", 0x105, "5"},
    };
    for (const auto& c : cases) {
        // The pattern is anchored at both ends, so the message must be the whole of what reaches
        // standard output, one line ending in a newline.
        EXPECT_EXIT(turnReadingStandardOutput(c.turn, c.dir), ::testing::ExitedWithCode(1),
                    std::string("^AI error in ") + c.name +
                        ": pathDirection is not a valid value " + c.hex + "\n$")
            << c.name << " " << c.dir;
    }
}

// ---------------------------------------------------------------------------------------------
// Node stacks

TEST(AiNodeLists, PushAndPopWorkAtTheHead)
{
    PathNode* list = nullptr;
    PathNode* a = new PathNode{1, 2, DIR_PLUS_X, nullptr};
    PathNode* b = new PathNode{3, 4, DIR_MINUS_Y, nullptr};
    // The push must overwrite this link, as the check that a->next is null right after shows.
    a->next = b;  // a stale link is overwritten by the push

    // The push hands back the previous head: null for the first node, then a.
    EXPECT_EQ(addNodeToFront(a, &list), nullptr);
    EXPECT_EQ(list, a);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(addNodeToFront(b, &list), a);
    EXPECT_EQ(list, b);
    EXPECT_EQ(b->next, a);

    // The popped node's link is cleared, so it no longer reaches the rest of the list.
    PathNode* top = removeNodeFromFront(&list);
    EXPECT_EQ(top, b);
    EXPECT_EQ(top->next, nullptr);
    EXPECT_EQ(list, a);
    EXPECT_EQ(removeNodeFromFront(&list), a);
    EXPECT_EQ(list, nullptr);
    // The test still owns both nodes after popping them and frees them itself.
    delete a;
    delete b;
}

// ---------------------------------------------------------------------------------------------
// Route search over generated mazes

using RouteSearch = AiTest;

TEST_F(RouteSearch, OverManyMazesHardIsTheDirectPathAndEasyTheWallFollowersWalk)
{
    // A fixed seed makes the chosen start and goal rooms the same on every run; within stays below
    // 1 so the bomb always lies inside its start room.
    std::mt19937 pick(20240601);
    std::uniform_int_distribution<int> room(0, 15);
    std::uniform_real_distribution<float> within(0.0f, 0.999f);
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(::testing::Message() << "maze seed " << seed);
        TestMaze maze(16, 16);
        // Seeding before BuildMaze makes each of the 150 mazes the same on every run.
        gameSrand(seed);
        BuildMaze(&maze);
        const int gx = room(pick), gy = room(pick);
        const int sx = room(pick), sy = room(pick);
        placeDetonator(maze, centre(gx), centre(gy));
        // A detonator of the bomb's own colour in its start room: the search must pass it by and
        // go for the CARDINAL one.
        placeDetonator(maze, centre(sx), centre(sy), AZURE);  // its own: not the goal
        const float bx = static_cast<float>((sx + within(pick)) * 12.5);
        const float bz = static_cast<float>((sy + within(pick)) * 12.5);

        Bomb hard = robotAt(bx, bz, HARD);
        Route hardRoute(BombAISearch(&maze, &hard));
        std::vector<Step> expected = treePath(maze, sx, sy, gx, gy);
        ASSERT_FALSE(expected.empty());
        // The searched route ends with one more node in the goal room carrying DIR_PLUS_Y, so the
        // expected path gets it too.
        expected.push_back({gx, gy, DIR_PLUS_Y});
        const std::vector<Step> got = hardRoute.steps();
        EXPECT_EQ(got, expected);
        // The final node is not a step through a passage, so the last pair is left out.
        for (size_t i = 1; i + 1 < got.size(); ++i)
            EXPECT_TRUE(passageOpen(maze, got[i - 1], got[i])) << got[i - 1] << " " << got[i];

        Bomb easy = robotAt(bx, bz, EASY);
        Route easyRoute(BombAISearch(&maze, &easy));
        const std::vector<Step> walk = easyRoute.steps();
        ASSERT_GE(walk.size(), 2u);
        // In a tree of 256 rooms the walk crosses each of the 255 passages at most twice: 510
        // steps plus the start node and the final node give 512.
        EXPECT_LE(walk.size(), 512u);
        EXPECT_EQ(walk.front(), (Step{sx, sy, DIR_PLUS_Y}));
        EXPECT_EQ(walk.back(), (Step{gx, gy, DIR_PLUS_Y}));
        const Step& last = walk[walk.size() - 2];
        EXPECT_TRUE(last.x == gx && last.y == gy) << "the walk ends in " << last;

        std::map<std::pair<int, int>, int> crossings;  // passage → times entered
        std::vector<Step> direct;                      // the walk with its dead ends cut out
        direct.push_back(walk.front());
        for (size_t i = 1; i + 1 < walk.size(); ++i) {
            const Step& a = walk[i - 1];
            const Step& b = walk[i];
            ASSERT_TRUE(passageOpen(maze, a, b)) << a << " to " << b;
            EXPECT_EQ(b.dir, stepBetween(a, b)) << b;
            // Only the last real step of the walk may enter the goal room.
            if (i + 1 < walk.size() - 1) {
                EXPECT_FALSE(b.x == gx && b.y == gy) << "walked past the goal at step " << i;
            }
            // The walker prefers the side turnRight names, then ahead, then turnLeft, then back.
            const Turn& t = turnOf(a.dir);
            const Room v = GetRoom(&maze, a.x, a.y);
            // The expected direction out of a: the first open side among right, ahead and left of
            // the direction a was entered by, else back the way it came.
            const int want = (v & t.right) ? t.right
                             : (v & t.dir) ? t.dir
                             : (v & t.left) ? t.left
                                            : t.back;
            EXPECT_EQ(b.dir, want) << "leaving " << a;
            // Each passage is keyed by its two room indices, smaller first, so going there and
            // coming back count on the same entry.
            const int ia = a.x + a.y * 16, ib = b.x + b.y * 16;
            const std::pair<int, int> passage{std::min(ia, ib), std::max(ia, ib)};
            EXPECT_LE(++crossings[passage], 2) << a << " " << b;
            // Stepping into the room two back means a dead end has just been left: the dead-end
            // room is dropped instead of adding b. (0,0), (1,0), (0,0) cuts down to (0,0).
            if (direct.size() >= 2 && direct[direct.size() - 2].x == b.x &&
                direct[direct.size() - 2].y == b.y) {
                direct.pop_back();
            } else {
                direct.push_back(b);
            }
        }
        direct.push_back(walk.back());
        EXPECT_EQ(direct, expected) << "the easy walk without its dead ends is the hard route";
    }
}

// ---------------------------------------------------------------------------------------------
// Route search: small mazes laid by hand

TEST_F(RouteSearch, BombAndGoalInOneRoomGiveTwoNodesOfThatRoom)
{
    TestMaze maze(16, 16);
    gameSrand(7);
    BuildMaze(&maze);
    placeDetonator(maze, centre(2), centre(3));
    for (Difficulty difficulty : {EASY, HARD}) {
        // 30 / 12.5 = 2.4 and 40 / 12.5 = 3.2, so the bomb stands in room (2, 3), the goal's room.
        Bomb bomb = robotAt(30.0f, 40.0f, difficulty);
        Route route(BombAISearch(&maze, &bomb));
        EXPECT_EQ(route.steps(), (std::vector<Step>{{2, 3, DIR_PLUS_Y}, {2, 3, DIR_PLUS_Y}}))
            << "difficulty " << difficulty;
    }
}

TEST_F(RouteSearch, FromTheHomeRoomWithOnlyAPlusXOpeningTheFirstStepIsToTheNextColumn)
{
    TestMaze maze(16, 16);
    // Opens (0,0) to (1,0) and then (1,0) to (1,1); the start node still carries DIR_PLUS_Y though
    // (0,0) has no +y opening.
    maze.carve(0, 0, {DIR_PLUS_X, DIR_PLUS_Y});
    placeDetonator(maze, centre(1), centre(1));
    for (Difficulty difficulty : {EASY, HARD}) {
        Bomb bomb = robotAt(6.25f, 6.25f, difficulty);
        Route route(BombAISearch(&maze, &bomb));
        EXPECT_EQ(route.steps(), (std::vector<Step>{{0, 0, DIR_PLUS_Y},
                                                    {1, 0, DIR_PLUS_X},
                                                    {1, 1, DIR_PLUS_Y},
                                                    {1, 1, DIR_PLUS_Y}}))
            << "difficulty " << difficulty;
    }
}

// Rooms (x, y), 3 by 2:   (0,1)   (1,1)   (2,1)
//                           |       |       |
//                         (0,0) - (1,0) - (2,0)
// The goal in (0,1) lies behind every other branch the walker prefers.
TEST_F(RouteSearch, AGoalDownASideBranchIsReachedThroughEveryDeadEndOnEasyAndDirectlyOnHard)
{
    TestMaze maze(3, 2);
    maze.carve(0, 0, {DIR_PLUS_X, DIR_PLUS_X, DIR_PLUS_Y});
    maze.carve(1, 0, {DIR_PLUS_Y});
    maze.carve(0, 0, {DIR_PLUS_Y});
    placeDetonator(maze, centre(0), centre(1));

    Bomb easy = robotAt(6.25f, 6.25f, EASY);
    Route easyRoute(BombAISearch(&maze, &easy));
    // The walk prefers the right side. From (0,0) heading +y it takes +x to (1,0), goes on to
    // (2,0), turns left into the dead end (2,1), comes back, turns right into (1,0) and then into
    // the dead end (1,1), back again, right into (0,0) and right once more into the goal (0,1).
    EXPECT_EQ(easyRoute.steps(), (std::vector<Step>{{0, 0, 1}, {1, 0, 4}, {2, 0, 4}, {2, 1, 1},
                                                    {2, 0, 2}, {1, 0, 8}, {1, 1, 1}, {1, 0, 2},
                                                    {0, 0, 8}, {0, 1, 1}, {0, 1, 1}}));

    Bomb hard = robotAt(6.25f, 6.25f, HARD);
    Route hardRoute(BombAISearch(&maze, &hard));
    EXPECT_EQ(hardRoute.steps(), (std::vector<Step>{{0, 0, 1}, {0, 1, 1}, {0, 1, 1}}));
}

TEST_F(RouteSearch, TheStartRoomIsTheBombsPositionTruncated)
{
    TestMaze maze(16, 16);
    gameSrand(3);
    BuildMaze(&maze);
    placeDetonator(maze, centre(9), centre(9));
    const struct {
        float x, z;
        int col, row;
    } cases[] = {
        {12.5f, 6.25f, 1, 0},   // on the boundary: the next column
        {12.49f, 6.25f, 0, 0},
        {6.25f, 12.5f, 0, 1},
        {0.0f, 0.0f, 0, 0},
        {199.9f, 187.5f, 15, 15},
    };
    for (const auto& c : cases) {
        Bomb bomb = robotAt(c.x, c.z, HARD);
        Route route(BombAISearch(&maze, &bomb));
        ASSERT_NE(route.head, nullptr);
        EXPECT_EQ(route.steps().front(), (Step{c.col, c.row, DIR_PLUS_Y})) << c.x << ", " << c.z;
    }
}

TEST_F(RouteSearch, AGoalExactlyHalfARoomFromTheCentreEndsTheWalk)
{
    TestMaze maze(16, 16);
    maze.carve(0, 0, {DIR_PLUS_X, DIR_PLUS_X});
    const struct {
        float goalX;
        std::vector<Step> route;
    } cases[] = {
        {12.5f, {{0, 0, 1}, {1, 0, 1}}},               // 6.25 from (0,0)'s centre: no step
        {12.75f, {{0, 0, 1}, {1, 0, 4}, {1, 0, 1}}},   // a little farther: one step
    };
    for (const auto& c : cases) {
        Detonator* goal = placeDetonator(maze, c.goalX, centre(0));
        for (Difficulty difficulty : {EASY, HARD}) {
            Bomb bomb = robotAt(6.25f, 6.25f, difficulty);
            Route route(BombAISearch(&maze, &bomb));
            EXPECT_EQ(route.steps(), c.route) << c.goalX << ", difficulty " << difficulty;
        }
        // Removed before the next case so only one goal lies in the maze.
        goal->destroy(goal);
    }
}

using RouteSearchDeathTest = AiTest;

TEST_F(RouteSearchDeathTest, WithoutAGoalTheGameEnds)
{
    const char* message = "^AI not available for this game type\\.\n$";
    {
        TestMaze maze(16, 16);
        placeDetonator(maze, centre(4), centre(4));
        // The detonator lies in the maze, but with detonators off it is no goal.
        thisGame.detonators = 0;
        Bomb bomb = robotAt(6.25f, 6.25f, HARD);
        EXPECT_EXIT(BombAISearch(&maze, &bomb), ::testing::ExitedWithCode(1), message)
            << "detonators switched off";
        // Put back by hand because the next blocks run in the same test, before TearDown restores
        // the settings.
        thisGame.detonators = 1;
    }
    {
        TestMaze maze(16, 16);
        placeDetonator(maze, centre(4), centre(4), AZURE);
        Bomb bomb = robotAt(6.25f, 6.25f, EASY);
        EXPECT_EXIT(BombAISearch(&maze, &bomb), ::testing::ExitedWithCode(1), message)
            << "only its own detonator";
    }
    {
        TestMaze maze(16, 16);
        Bomb bomb = robotAt(6.25f, 6.25f, HARD);
        EXPECT_EXIT(BombAISearch(&maze, &bomb), ::testing::ExitedWithCode(1), message)
            << "no detonator at all";
    }
}

// ---------------------------------------------------------------------------------------------
// Route search towards targets off a room's centre

// A route's rooms with every step back out of a side trip taken out again, as the hard walker
// keeps its route: what is left of a medium route must be the direct one.
std::vector<Step> withoutSideTrips(const std::vector<Step>& route)
{
    // Same cut as in the many-mazes test: a room equal to the one two back closes a side trip, and
    // the room before it is dropped.
    std::vector<Step> kept;
    for (const Step& s : route) {
        if (kept.size() >= 2 && kept[kept.size() - 2].x == s.x && kept[kept.size() - 2].y == s.y)
            kept.pop_back();
        else
            kept.push_back(s);
    }
    return kept;
}

// A waiting bomb stands some 6.3 to 6.6 from its room's centre, an item at the centre; the walk
// must stop in the target's room wherever in it the target lies, and the route must be whole:
// every room next to the one before it through an open passage, ending in the target's room.
TEST_F(RouteSearch, TowardsTargetsOffTheRoomCentreRoutesAreWholeAndEndInTheTargetsRoom)
{
    const struct {
        const char* name;
        float dx, dz;  // the target's place from its room's centre
    } targets[] = {
        {"at the centre, as items lie", 0.0f, 0.0f},
        {"6.24 off along x: within half a room", 6.24f, 0.0f},
        {"6.27 off, as a waiting bomb stands", 4.44f, -4.43f},
        {"6.55 off, as a waiting bomb stands", -4.63f, 4.63f},
        {"near the room's low corner, 8.6 off", -6.1f, -6.1f},
        {"near the room's high corner, 8.6 off", 6.1f, 6.1f},
    };
    // Counts medium routes longer than the direct path; the check at the end needs at least one
    // such wrong turn over all the trials.
    int mediumTripsSeen = 0;
    for (unsigned seed : {3u, 29u, 77u, 1234u}) {
        TestMaze maze(16, 16);
        gameSrand(seed);
        BuildMaze(&maze);
        std::mt19937 pick(seed);
        for (int trial = 0; trial < 12; ++trial) {
            const int sx = static_cast<int>(pick() % 16), sy = static_cast<int>(pick() % 16);
            const int gx = static_cast<int>(pick() % 16), gy = static_cast<int>(pick() % 16);
            // Taken once per start and goal pair: where in the goal room the target lies does not
            // change which room the route must reach.
            const std::vector<Step> direct = treePath(maze, sx, sy, gx, gy);
            for (const auto& t : targets) {
                for (Difficulty level : {EASY, MEDIUM, HARD}) {
                    SCOPED_TRACE(::testing::Message()
                                 << t.name << ", level " << level << ", maze seed " << seed << ", from ("
                                 << sx << "," << sy << ") to (" << gx << "," << gy << ")");
                    // Clears the previous trial's detonator so exactly one goal lies in the maze.
                    RemoveObjects(&maze);
                    placeDetonator(maze, centre(gx) + t.dx, centre(gy) + t.dz);
                    Bomb bomb = robotAt(centre(sx), centre(sy), level);
                    const Route route(BombAISearch(&maze, &bomb));
                    const std::vector<Step> steps = route.steps();
                    ASSERT_GE(steps.size(), 2u);
                    EXPECT_EQ(steps.front().x, sx);
                    EXPECT_EQ(steps.front().y, sy);
                    const Step& last = steps.back();
                    const Step& walkEnd = steps[steps.size() - 2];
                    EXPECT_EQ(last.x, gx);
                    EXPECT_EQ(last.y, gy);
                    EXPECT_TRUE(walkEnd.x == gx && walkEnd.y == gy) << "the walk ends in the target's room";
                    for (size_t i = 1; i + 1 < steps.size(); ++i)
                        ASSERT_TRUE(passageOpen(maze, steps[i - 1], steps[i]))
                            << "step " << i << " from " << steps[i - 1] << " to " << steps[i];
                    // The walk without the final node, which holds the target's room again rather
                    // than a step.
                    std::vector<Step> walked(steps.begin(), steps.end() - 1);
                    if (level == HARD) {
                        // Both lists start with the start room and end with the goal room, so the
                        // hard walk has no room to spare.
                        EXPECT_EQ(walked.size(), direct.size());
                    }
                    if (level == MEDIUM) {
                        const std::vector<Step> kept = withoutSideTrips(walked);
                        // Only the rooms are compared, not the direction codes.
                        ASSERT_EQ(kept.size(), direct.size()) << "medium: the direct route and side trips";
                        for (size_t i = 0; i < kept.size(); ++i) {
                            EXPECT_EQ(kept[i].x, direct[i].x);
                            EXPECT_EQ(kept[i].y, direct[i].y);
                        }
                        // The bool adds 1 when the walk took a side trip.
                        mediumTripsSeen += walked.size() > direct.size();
                    }
                }
            }
        }
    }
    EXPECT_GT(mediumTripsSeen, 0) << "the medium level turns wrong now and then";
}

// The medium level's wrong turns come from the computer's own generator: the same seed gives the
// same route, and the game's shared sequence is not drawn from.
TEST_F(RouteSearch, MediumWrongTurnsComeFromTheComputersOwnSequence)
{
    TestMaze maze(16, 16);
    gameSrand(8);
    BuildMaze(&maze);
    placeDetonator(maze, centre(12), centre(13));
    Bomb bomb = robotAt(centre(0), centre(0), MEDIUM);
    seedComputerChoices(99);
    // The game's shared random call count, which the medium search must leave unchanged.
    const long draws = gameRandCalls();
    const Route first(BombAISearch(&maze, &bomb));
    EXPECT_EQ(gameRandCalls(), draws);
    // Reseeding with the same value must give the same wrong turns, hence the same route.
    seedComputerChoices(99);
    const Route again(BombAISearch(&maze, &bomb));
    EXPECT_EQ(first.steps(), again.steps());
}

// ---------------------------------------------------------------------------------------------
// Route following

float expectedHeading(float fromX, float fromZ, float toX, float toZ)
{
    // atan2 of the x offset over the z offset in degrees: a point straight ahead along +z gives 0,
    // one along +x gives 90, one along -x gives -90. The waypoint cases compare headings exactly,
    // so moveAI's result must equal this value bit for bit.
    return static_cast<float>(std::atan2(static_cast<double>(toX - fromX),
                                         static_cast<double>(toZ - fromZ)) * 180 / PI);
}

class RouteFollowing : public AiTest {
protected:
    // Walls stay closed unless a test builds a maze; the bomb stands at the centre of room (0,0).
    TestMaze maze{16, 16};
    Bomb bomb = robotAt(6.25f, 6.25f, HARD);
    void TearDown() override
    {
        // Frees the route and the waypoint a test left on the bomb before the maze goes.
        resetAI(&bomb);
        AiTest::TearDown();
    }
};

TEST_F(RouteFollowing, FirstTickAimsAtTheStartRoomThenTheNextTickAtTheSecondRoom)
{
    gameSrand(11);
    BuildMaze(&maze);
    placeDetonator(maze, centre(7), centre(9));
    bomb.path = BombAISearch(&maze, &bomb);
    ASSERT_NE(bomb.path, nullptr);
    const Step second = stepOf(bomb.path->next);
    bomb.heading = 123.0f;
    bomb.motion = MOTION_LEFT;

    // The first tick takes the start node as the waypoint. The bomb sits at its centre, 6.25 by
    // 6.25, so the offset is zero and the heading 0; the LEFT request is replaced by FORWARD.
    moveAI(&bomb, &maze);
    ASSERT_NE(bomb.waypoint, nullptr);
    EXPECT_EQ(stepOf(bomb.waypoint), (Step{0, 0, DIR_PLUS_Y}));
    EXPECT_EQ(bomb.heading, 0.0f);
    EXPECT_EQ(bomb.motion, MOTION_FORWARD);
    EXPECT_EQ(stepOf(bomb.path), second);

    // The bomb is still inside (0,0), so the waypoint moves on to the second room: (1,0) lies
    // along +x at a heading of 90, (0,1) along +z at 0.
    moveAI(&bomb, &maze);
    ASSERT_NE(bomb.waypoint, nullptr);
    EXPECT_EQ(stepOf(bomb.waypoint), second);
    EXPECT_FLOAT_EQ(bomb.heading, second.x == 1 ? 90.0f : 0.0f);
    EXPECT_EQ(bomb.motion, MOTION_FORWARD);
}

TEST_F(RouteFollowing, TheWaypointAdvancesOnlyOnceTheBombIsInsideItsRoomOnBothAxes)
{
    placeDetonator(maze, centre(9), centre(9));
    const struct {
        float x, z;
        bool advances;
    } cases[] = {
        {20.0f, 12.5f, false},    // x inside, z exactly half a room off
        {12.5f, 18.75f, false},   // z inside, x exactly half a room off
        {30.0f, 17.0f, false},    // z inside, x past the far side
        {12.6f, 12.6f, true},     // just inside the corner
        {18.75f, 18.75f, true},   // at the centre
    };
    for (const auto& c : cases) {
        resetAI(&bomb);
        bomb.waypoint = makeList({{1, 1, DIR_PLUS_Y}});
        bomb.path = makeList({{2, 1, DIR_PLUS_X}, {3, 1, DIR_PLUS_X}});
        bomb.x = c.x;
        bomb.z = c.z;
        bomb.motion = MOTION_RIGHT;
        moveAI(&bomb, &maze);
        const int room = c.advances ? 2 : 1;
        ASSERT_NE(bomb.waypoint, nullptr);
        EXPECT_EQ(bomb.waypoint->x, room) << c.x << ", " << c.z;
        ASSERT_NE(bomb.path, nullptr);
        EXPECT_EQ(bomb.path->x, room + 1) << c.x << ", " << c.z;
        // Whether or not the waypoint moved on, the heading points from the bomb to the centre of
        // the room then held as waypoint, in row 1.
        EXPECT_EQ(bomb.heading, expectedHeading(c.x, c.z, centre(room), centre(1)))
            << c.x << ", " << c.z;
        EXPECT_EQ(bomb.motion, MOTION_FORWARD) << c.x << ", " << c.z;
    }
}

TEST_F(RouteFollowing, WithTheRouteUsedUpTheBombHeadsStraightForTheGoalAndKeepsTurnRequests)
{
    const struct {
        float goalX, goalZ;
        float heading;
    } cases[] = {
        {100.0f, 150.0f, 0.0f},     // straight ahead along +z
        {150.0f, 100.0f, 90.0f},
        {100.0f, 50.0f, 180.0f},
        {50.0f, 100.0f, -90.0f},    // left as it is, not brought into 0 to 360
        {150.0f, 150.0f, 45.0f},
    };
    for (const auto& c : cases) {
        Detonator* goal = placeDetonator(maze, c.goalX, c.goalZ);
        resetAI(&bomb);
        bomb.waypoint = makeList({{8, 8, DIR_PLUS_Y}});
        PathNode* kept = bomb.waypoint;
        bomb.x = 100.0f;
        bomb.z = 100.0f;
        bomb.motion = MOTION_LEFT;
        // With no route left, the waypoint is kept, the heading points at the detonator, FORWARD
        // is added to the LEFT request and the bomb itself is not moved.
        moveAI(&bomb, &maze);
        EXPECT_FLOAT_EQ(bomb.heading, c.heading) << c.goalX << ", " << c.goalZ;
        EXPECT_EQ(bomb.motion, MOTION_LEFT | MOTION_FORWARD);
        EXPECT_EQ(bomb.waypoint, kept);
        EXPECT_EQ(bomb.path, nullptr);
        EXPECT_EQ(bomb.x, 100.0f);
        goal->destroy(goal);
    }
}

TEST_F(RouteFollowing, WithTheRouteUsedUpAndNoGoalTheBombStandsStill)
{
    const struct {
        const char* name;
        bool detonatorsOn;
        const Color* lying;  // the colour of the one detonator in the maze, or none
    } cases[] = {
        {"no detonator left", true, nullptr},
        {"only its own detonator", true, &AZURE},
        {"detonators switched off", false, &CARDINAL},
    };
    for (const auto& c : cases) {
        thisGame.detonators = c.detonatorsOn ? 1 : 0;
        Detonator* lying = c.lying ? placeDetonator(maze, 50.0f, 50.0f, *c.lying) : nullptr;
        bomb.heading = 33.0f;
        // Run twice to show the stop holds on a later tick as well: all motion requests are
        // cleared and the heading stays 33.
        for (int tick = 0; tick < 2; ++tick) {
            bomb.motion = MOTION_FORWARD | MOTION_BACKWARD | MOTION_LEFT | MOTION_RIGHT;
            moveAI(&bomb, &maze);
            EXPECT_EQ(bomb.motion, 0) << c.name;
            EXPECT_EQ(bomb.heading, 33.0f) << c.name;
        }
        if (lying) lying->destroy(lying);
    }
}

TEST_F(RouteFollowing, ResetThrowsTheRouteAndTheWaypointAwayAndStopsTheBomb)
{
    bomb.waypoint = makeList({{0, 0, DIR_PLUS_Y}});
    bomb.path = makeList({{1, 0, DIR_PLUS_X}, {2, 0, DIR_PLUS_X}, {2, 0, DIR_PLUS_Y}});
    bomb.motion = MOTION_FORWARD | MOTION_LEFT;
    bomb.heading = 77.0f;
    // The route and the waypoint are dropped and the motion cleared, but the heading is left as it
    // was.
    resetAI(&bomb);
    EXPECT_EQ(bomb.path, nullptr);
    EXPECT_EQ(bomb.waypoint, nullptr);
    EXPECT_EQ(bomb.motion, 0);
    EXPECT_EQ(bomb.heading, 77.0f);

    bomb.motion = MOTION_BACKWARD | MOTION_RIGHT;
    // Called again with nothing to free; the motion set just before is cleared all the same.
    resetAI(&bomb);  // no route at all
    EXPECT_EQ(bomb.path, nullptr);
    EXPECT_EQ(bomb.waypoint, nullptr);
    EXPECT_EQ(bomb.motion, 0);
}

}  // namespace
