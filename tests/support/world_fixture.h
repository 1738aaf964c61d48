// The game's world for logic tests: the maze with a round's items, the right then the left bomb,
// both steered from the keyboard. Everything is released again after each test, and the round
// state and settings are put back.
#pragma once

#include <gtest/gtest.h>

#include "game/bomb.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "game/round.h"

// Releases whatever the bomb carries.
inline void releaseHands(Bomb* bomb)
{
    for (Object** hand : {&bomb->leftHand, &bomb->rightHand}) {
        if (*hand) (*hand)->destroy(*hand);
        *hand = nullptr;
    }
}

class KeyboardWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedGame = thisGame;
        world().inReset = 0;
        world().roundDrawn = 0;
        world().currentWallHeight = 8.0f;
        world().maze = CreateMaze(16, 16, 12.5f);
        ASSERT_NE(world().maze, nullptr);
        world().bombs[RIGHT_PLAYER] = initBomb(1.8f, thisGame.rightColor.data(), 60, 60.0f, 6.25f, 6.25f, 0.0f,
                             17.6f, 360.0f, 0, thisGame.rightDifficulty);
        world().bombs[LEFT_PLAYER] = initBomb(1.8f, thisGame.leftColor.data(), 60, 60.0f, 193.75f, 193.75f,
                            180.0f, 17.6f, 360.0f, 0, thisGame.leftDifficulty);
    }

    void TearDown() override
    {
        for (Bomb*& bomb : world().bombs) {
            if (!bomb) continue;
            releaseHands(bomb);
            freeBomb(bomb);
            bomb = nullptr;
        }
        if (world().maze) {
            clearMaze();
            DeleteMaze(world().maze);
            world().maze = nullptr;
        }
        world().inReset = 0;
        world().roundDrawn = 0;
        world().currentWallHeight = 8.0f;
        thisGame = savedGame;
    }

    // Empties the maze's list, running explosions included.
    static void clearMaze()
    {
        RemoveObjects(world().maze);
        while (world().maze->head) destroyObject(world().maze->head);
    }

    Game savedGame;
};
