#include "base/random.h"

#include <algorithm>
#include <array>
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

}  // namespace

void fractionsOf(GameRandomState& s, double* out, int count)
{
    if (count <= 0) return;
    GameRandomState g = s;  // worked on in registers, put back at the end
    for (int i = 0; i < count; ++i) out[i] = static_cast<double>(stepGameRandom(g)) / GAME_RAND_MAX;
    s = g;
}

// The ring's values in a straight line instead: oldest first, each new one the sum of the values
// 31 and 3 places back, a block at a time (no wrapping of the ring's ends to test at each draw).
// The value at the ring's front is the oldest; the 30 after it, around the ring, are ever newer.
void skipDraws(GameRandomState& g, long count)
{
    if (count <= 0) return;
    constexpr int BLOCK = 1024;
    std::array<std::uint32_t, DEGREE + BLOCK> line;
    for (int j = 0; j < DEGREE; ++j) line[j] = static_cast<std::uint32_t>(g.state[(g.front + j) % DEGREE]);
    for (long left = count; left > 0;) {
        const int n = static_cast<int>(std::min<long>(left, BLOCK));
        // The three newest values stay in registers, since each new one needs the value three
        // back: three draws a turn, each the sum of its own register and the value 31 back.
        std::uint32_t a = line[DEGREE - 3], b = line[DEGREE - 2], c = line[DEGREE - 1];
        int i = DEGREE;
        for (; i + 3 <= DEGREE + n; i += 3) {
            line[i] = a += line[i - DEGREE];
            line[i + 1] = b += line[i + 1 - DEGREE];
            line[i + 2] = c += line[i + 2 - DEGREE];
        }
        for (; i < DEGREE + n; ++i) {
            line[i] = a += line[i - DEGREE];
            std::swap(a, b);
            std::swap(b, c);
        }
        std::copy(line.begin() + n, line.begin() + n + DEGREE, line.begin());
        left -= n;
    }
    g.front = static_cast<int>((g.front + count) % DEGREE);
    g.rear = (g.front + DEGREE - SEPARATION) % DEGREE;
    for (int j = 0; j < DEGREE; ++j) g.state[(g.front + j) % DEGREE] = static_cast<std::int32_t>(line[j]);
    g.calls += count;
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
