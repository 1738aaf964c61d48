// The GL tests' world in the test window: a KeyboardWorld (the maze, both bombs, the settings)
// whose two views are both drawn into the one hidden test window, starting from the game's GL
// state. After each test the game's windows, the test program's own world (which the test
// window's init() made) and the GL state come back as they were.
#pragma once

#include <GL/glut.h>

#include "app/windows.h"
#include "game/bomb.h"
#include "game/maze.h"
#include "game/round.h"
#include "gl_support.h"
#include "world_fixture.h"

class WindowWorld : public KeyboardWorld {
protected:
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        resetGlState();
        leftWindow = rightWindow = testWindow();
    }
    void TearDown() override
    {
        leftWindow = savedLeftWindow;
        rightWindow = savedRightWindow;
        glutSetWindow(testWindow());
        resetGlState();
        KeyboardWorld::TearDown();
        world().maze = savedMaze;
        world().bombs[LEFT_PLAYER] = savedLeftBomb;
        world().bombs[RIGHT_PLAYER] = savedRightBomb;
    }

private:
    int savedLeftWindow = leftWindow;
    int savedRightWindow = rightWindow;
    Maze* savedMaze = world().maze;
    Bomb* savedLeftBomb = bombOf(LEFT_PLAYER);
    Bomb* savedRightBomb = bombOf(RIGHT_PLAYER);
};
