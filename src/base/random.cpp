#include "base/random.h"

#include <cstdint>

// The C library's additive feedback generator: each draw adds the value 31 places back to the
// value 3 places back and drops the lowest bit. Kept here without the library's lock.
namespace {

constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;

struct Generator {
    std::int32_t state[DEGREE];
    int front = SEPARATION;
    int rear = 0;
    long calls = 0;

    int next()
    {
        const std::uint32_t value = static_cast<std::uint32_t>(state[front]) +
                                    static_cast<std::uint32_t>(state[rear]);
        state[front] = static_cast<std::int32_t>(value);
        if (++front >= DEGREE) {
            front = 0;
            ++rear;
        } else if (++rear >= DEGREE) {
            rear = 0;
        }
        return static_cast<int>(value >> 1);
    }

    void seed(unsigned int seed)
    {
        if (seed == 0) seed = 1;
        state[0] = static_cast<std::int32_t>(seed);
        std::int32_t word = static_cast<std::int32_t>(seed);
        for (int i = 1; i < DEGREE; ++i) {
            const long hi = word / 127773;
            const long lo = word % 127773;
            word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += 2147483647;
            state[i] = word;
        }
        front = SEPARATION;
        rear = 0;
        for (int i = 0; i < DEGREE * 10; ++i) next();
    }

    Generator() { seed(1); }
};

Generator generator;

}  // namespace

void gameSrand(unsigned int seed)
{
    generator.seed(seed);
}

int gameRand()
{
    ++generator.calls;
    return generator.next();
}

double randomFraction()
{
    return static_cast<double>(gameRand()) / GAME_RAND_MAX;
}

void randomFractions(double* out, int count)
{
    if (count <= 0) return;
    Generator g = generator;  // worked on in registers, put back at the end
    for (int i = 0; i < count; ++i) out[i] = static_cast<double>(g.next()) / GAME_RAND_MAX;
    g.calls += count;
    generator = g;
}

long gameRandCalls()
{
    return generator.calls;
}

static_assert(sizeof(GameRandomState::state) == DEGREE * sizeof(std::int32_t), "the whole state");

GameRandomState saveGameRandom()
{
    GameRandomState saved{};
    for (int i = 0; i < DEGREE; ++i) saved.state[i] = generator.state[i];
    saved.front = generator.front;
    saved.rear = generator.rear;
    saved.calls = generator.calls;
    return saved;
}

void restoreGameRandom(const GameRandomState& saved)
{
    for (int i = 0; i < DEGREE; ++i) generator.state[i] = saved.state[i];
    generator.front = saved.front;
    generator.rear = saved.rear;
    generator.calls = saved.calls;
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
