// The game's random sequence must be the C library's rand() sequence: the mazes and the
// explosions depend on it, draw for draw.
#include <gtest/gtest.h>

#include <cstdlib>

#include "random.h"

TEST(GameRandom, SameSequenceAsTheCLibrary)
{
    static_assert(GAME_RAND_MAX == RAND_MAX, "the fraction divides by the library's largest draw");
    for (unsigned int seed : {0u, 1u, 42u, 1765432123u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        gameSrand(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(gameRand(), std::rand()) << "seed " << seed << " draw " << i;
    }
}

TEST(GameRandom, CountsEveryDraw)
{
    const long before = gameRandCalls();
    gameRand();
    randomFraction();
    EXPECT_EQ(gameRandCalls() - before, 2);
}
