// The sparks' offsets are worked out with a quicker sine and cosine than the C library's, and
// must still come out as the very floats the library's give: the explosion's picture is made of
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "game/explosion.h"

namespace {

constexpr double PI = 3.14159265358979323846;

std::uint32_t bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Whether the quick offsets are the library's, bit for bit (the sign of a zero included).
::testing::AssertionResult sameAsLibrary(float r, float a)
{
    float x = 0.0f, z = 0.0f;
    sparkOffsets(r, a, &x, &z);
    const float wantX = static_cast<float>(r * std::cos(static_cast<double>(a)));
    const float wantZ = static_cast<float>(r * std::sin(static_cast<double>(a)));
    if (bits(x) == bits(wantX) && bits(z) == bits(wantZ)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "r " << r << ", a " << a << ": got (" << x << ", " << z
                                         << "), the library gives (" << wantX << ", " << wantZ << ")";
}

TEST(SparkOffsets, AreTheLibrarysAtTheQuarterTurnsAndTheEnds)
{
    const float turn = static_cast<float>(2.0 * PI);
    for (float a : {0.0f, 1e-30f, 1e-7f, static_cast<float>(PI / 2), static_cast<float>(PI),
                    static_cast<float>(3 * PI / 2), turn, std::nextafter(turn, 0.0f),
                    std::nextafter(turn, 10.0f)})
        for (float near : {std::nextafter(a, 0.0f), a, std::nextafter(a, 10.0f)})
            for (float r : {0.0f, 1e-30f, 0.7f, 1.0f, 58.625f})
                EXPECT_TRUE(sameAsLibrary(r, near));
}

TEST(SparkOffsets, AreTheLibrarysOverTheWholeTurn)
{
    // Every 997th float from 0 to a little past a whole turn, at a few distances.
    std::uint32_t last;
    const float end = 6.3f;
    std::memcpy(&last, &end, sizeof last);
    int wrong = 0;
    for (std::uint32_t b = 0; b <= last; b += 997) {
        float a;
        std::memcpy(&a, &b, sizeof a);
        for (float r : {0.35f, 4.2f, 58.625f})
            if (!sameAsLibrary(r, a) && ++wrong <= 5) ADD_FAILURE() << sameAsLibrary(r, a).message();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SparkOffsets, AreTheLibrarysForTheSparksOfEveryGeneration)
{
    // Angles and distances drawn as the domes of sparks draw them, for every generation an
    // explosion reaches.
    std::mt19937_64 engine(20261214);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    int wrong = 0;
    for (int generation = 1; generation <= 70; ++generation) {
        const float r0 = static_cast<float>(0.7 * generation);
        for (int i = 0; i < 20000; ++i) {
            const float a = static_cast<float>(2.0 * PI * fraction(engine));
            const float r = r0 + (-r0 + (r0 + r0 / 4.0f) * static_cast<float>(fraction(engine)));
            if (!sameAsLibrary(r, a) && ++wrong <= 5) ADD_FAILURE() << sameAsLibrary(r, a).message();
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
