// The game's random sequence must be the C library's rand() sequence: the mazes and the
// explosions depend on it, draw for draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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

// Many fractions in one call are the fractions of as many single calls, in order, counted alike.
TEST(GameRandom, FractionsInOneCallAreTheSingleOnes)
{
    for (int n : {0, 1, 7, 1000}) {
        gameSrand(99);
        std::vector<double> one(static_cast<size_t>(n));
        for (double& f : one) f = randomFraction();
        const double after = randomFraction();
        gameSrand(99);
        std::vector<double> many(static_cast<size_t>(n) + 1, -1.0);
        const long before = gameRandCalls();
        randomFractions(many.data(), n);
        EXPECT_EQ(gameRandCalls() - before, n);
        EXPECT_EQ(many[static_cast<size_t>(n)], -1.0) << "nothing written past the n asked for";
        many.pop_back();
        EXPECT_EQ(many, one) << n;
        EXPECT_EQ(randomFraction(), after) << "the sequence goes on where single calls would";
    }
}
