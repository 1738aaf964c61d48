// The game's random sequence must be the C library's rand() sequence: the mazes and the
// explosions depend on it, draw for draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/random.h"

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

// Drawing many fractions at once takes the same values, in the same order and the same count, as
// drawing them one by one, and leaves the sequence where single draws would (an explosion's
// particles take thousands at once; the next maze goes on from there).
TEST(GameRandom, FractionsAtOnceAreTheFractionsOneByOne)
{
    for (int count : {0, 1, 31, 6200}) {
        SCOPED_TRACE(count);
        gameSrand(77);
        std::vector<double> single(static_cast<size_t>(count) + 1);
        for (double& f : single) f = randomFraction();

        gameSrand(77);
        const long before = gameRandCalls();
        std::vector<double> batch(static_cast<size_t>(count) + 1, -1.0);
        randomFractions(batch.data(), count);
        EXPECT_EQ(gameRandCalls() - before, count);
        EXPECT_EQ(batch.back(), -1.0) << "nothing written past the count";
        batch.back() = randomFraction();
        EXPECT_EQ(batch, single);
    }
}
