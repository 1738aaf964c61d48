#include "base/random.h"

#include <cstdint>

namespace {

constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;
static_assert(sizeof(GameRandomState::state) == DEGREE * sizeof(std::int32_t), "the whole state");

// The library's seeding: the seed spread over the state by a multiplicative generator, then
// ten rounds of the state drawn and thrown away (not counted as draws).
GameRandomState seeded(unsigned int seed)
{
    GameRandomState s{};
    if (seed == 0) seed = 1;
    s.state[0] = static_cast<std::int32_t>(seed);
    std::int32_t word = static_cast<std::int32_t>(seed);
    for (int i = 1; i < DEGREE; ++i) {
        const long hi = word / 127773;
        const long lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) word += 2147483647;
        s.state[i] = word;
    }
    s.front = SEPARATION;
    s.rear = 0;
    for (int i = 0; i < DEGREE * 10; ++i) stepGameRandom(s);
    s.calls = 0;
    return s;
}

GameRandomState generator = seeded(1);

}  // namespace

void gameSrand(unsigned int seed)
{
    const long calls = generator.calls;
    generator = seeded(seed);
    generator.calls = calls;
}

int gameRand()
{
    return stepGameRandom(generator);
}

double randomFraction()
{
    return static_cast<double>(gameRand()) / GAME_RAND_MAX;
}

void randomFractions(double* out, int count)
{
    if (count <= 0) return;
    GameRandomState g = generator;  // worked on in registers, put back at the end
    for (int i = 0; i < count; ++i) out[i] = static_cast<double>(stepGameRandom(g)) / GAME_RAND_MAX;
    generator = g;
}

long gameRandCalls()
{
    return generator.calls;
}

GameRandomState saveGameRandom()
{
    return generator;
}

void restoreGameRandom(const GameRandomState& saved)
{
    generator = saved;
}

void skipGameRandom(long count)
{
    GameRandomState g = generator;
    for (long i = 0; i < count; ++i) stepGameRandom(g);
    generator = g;
}

GameRandomState seededGameRandom(unsigned int seed)
{
    return seeded(seed);
}

// SplitMix64: every seed, neighbouring ones included, starts a well-mixed sequence.
std::uint64_t SideRandom::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double SideRandom::fraction()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}
