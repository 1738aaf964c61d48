// The game's random sequence must be the C library's rand() sequence: the mazes and the
// explosions depend on it, draw for draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/random.h"
#include "game/world.h"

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

// A copy of the sequence from a saved state gives what the shared sequence gives from there,
// without moving it; skipping moves the shared sequence and its count as that many single draws
// would; a seeded state is the one gameSrand gives, the shared sequence left where it was.
TEST(GameRandom, CopiesSkipsAndSeededStatesFollowTheSharedSequence)
{
    for (long count : {0L, 1L, 2L, 3L, 30L, 31L, 32L, 1023L, 1024L, 1025L, 2079L, 15000L}) {
        SCOPED_TRACE(count);
        gameSrand(2024);
        for (long i = 0; i < count % 29; ++i) gameRand();  // from another place on the ring
        const GameRandomState from = saveGameRandom();
        std::vector<int> single(static_cast<size_t>(count) + 1);
        for (int& value : single) value = gameRand();
        const GameRandomState afterSingle = saveGameRandom();

        restoreGameRandom(from);
        CopiedRandom copy(from);
        std::vector<int> copied(static_cast<size_t>(count) + 1);
        for (int& value : copied) value = copy.next();
        EXPECT_EQ(copied, single);
        EXPECT_EQ(gameRandCalls(), from.calls) << "the copy leaves the shared sequence alone";
        EXPECT_EQ(copy.state().calls, afterSingle.calls);

        skipGameRandom(count);
        EXPECT_EQ(gameRandCalls(), from.calls + count);
        EXPECT_EQ(gameRand(), single.back());
        const GameRandomState afterSkip = saveGameRandom();
        EXPECT_EQ(afterSkip.front, afterSingle.front);
        EXPECT_EQ(afterSkip.rear, afterSingle.rear);
        EXPECT_TRUE(std::equal(std::begin(afterSkip.state), std::end(afterSkip.state),
                               std::begin(afterSingle.state)));
    }

    gameSrand(5);
    gameRand();
    const GameRandomState shared = saveGameRandom();
    CopiedRandom seeded(seededGameRandom(99));
    const GameRandomState untouched = saveGameRandom();
    EXPECT_EQ(untouched.calls, shared.calls);
    EXPECT_EQ(untouched.front, shared.front);
    EXPECT_TRUE(std::equal(std::begin(untouched.state), std::end(untouched.state),
                           std::begin(shared.state)));
    std::srand(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(seeded.next(), std::rand()) << i;
}

// The flames' flicker is the C library's lrand48 sequence, held by the game instead of the
// library: the same draws for the same seed, before any seed too, and seeds past 32 bits keep
// only their low 32 as srand48 does.
TEST(Rand48, SameSequenceAsTheCLibrary)
{
    for (long seed : {0L, 1L, 99L, -5L, 20261214L, (1L << 40) + 7}) {
        Rand48 ours;
        ours.seed(seed);
        srand48(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.next(), lrand48()) << "seed " << seed << ", draw " << i;
    }
    Rand48 unseeded;
    unsigned short library[3] = {0x330E, 0xABCD, 0x1234};  // lrand48's state before any seed
    seed48(library);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(unseeded.next(), lrand48()) << "draw " << i;
}
