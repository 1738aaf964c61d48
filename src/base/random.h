// random: the generators the game draws from, as values their owners keep: the C library's
// rand() sequence (the game's shared sequence, which the world holds: game/world.h, for maze
// generation, item layout and explosion particles), copies of it drawn on apart (CopiedRandom),
// a small side generator for choices kept out of it, and the C library's lrand48 sequence. The
// rand() sequence is the library's exactly for the same seed, without the library's lock, and
// counts its draws so tests can check how many each step takes.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 2147483647;

// The whole state of the rand() sequence, so that work which must leave it untouched can put it
// back afterwards, and so that a view can note where its explosion's draws begin and work them
// out again later from a copy (CopiedRandom).
struct GameRandomState {
    std::int32_t state[31];
    int front;
    int rear;
    long calls;
};
// The C library's additive feedback generator: the next draw from `s`, which moves on by one
// draw (and counts it). Each draw adds the value 31 places back to the value 3 places back and
// drops the lowest bit.
inline int stepGameRandom(GameRandomState& s)
{
    const std::uint32_t value =
        static_cast<std::uint32_t>(s.state[s.front]) + static_cast<std::uint32_t>(s.state[s.rear]);
    s.state[s.front] = static_cast<std::int32_t>(value);
    if (++s.front >= 31) {
        s.front = 0;
        ++s.rear;
    } else if (++s.rear >= 31) {
        s.rear = 0;
    }
    ++s.calls;
    return static_cast<int>(value >> 1);
}
// Moves `s` on by `count` draws, as `count` calls of stepGameRandom would, without working out
// any value on the way.
void skipDraws(GameRandomState& s, long count);
// The next `count` fractions of `s` into `out`, in order: each a draw divided by GAME_RAND_MAX.
void fractionsOf(GameRandomState& s, double* out, int count);
// The state that srand(seed) gives the C library's sequence (its draws counted from 0).
GameRandomState seededGameRandom(unsigned int seed);

// The sequence from a saved state onwards, drawn on without touching the shared sequence: the
// same values, in the same order, that the shared sequence gave or will give from that state.
class CopiedRandom {
public:
    explicit CopiedRandom(const GameRandomState& from) : s_(from) {}
    // The next draw, as gameRand would give it from this state.
    int next() { return stepGameRandom(s_); }
    // The next fraction, as randomFraction would give it from this state.
    double fraction() { return static_cast<double>(next()) / GAME_RAND_MAX; }
    // Where the copy stands: the state the shared sequence reaches after the same draws.
    const GameRandomState& state() const { return s_; }

private:
    GameRandomState s_;
};

// A small generator apart from the shared sequence, for choices that must leave the mazes and
// item layouts of a seed as they are: the first round's corners and the computer's wrong turns.
// Each user keeps its own, so one's draws never shift another's.
class SideRandom {
public:
    SideRandom() = default;
    explicit SideRandom(std::uint64_t seed) : state_(seed) {}
    void seed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t next();
    // A fraction in [0, 1).
    double fraction();

private:
    std::uint64_t state_ = 0;
};

// The C library's lrand48 sequence (a 48-bit linear congruential generator), kept by its user
// instead of by the library: the same numbers for the same seed.
class Rand48 {
public:
    // As srand48(seed): the seed's low 32 bits above the fixed 0x330E.
    void seed(long seed) { state_ = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330Eu; }
    // As lrand48(): a draw in [0, 2^31).
    long next()
    {
        state_ = (0x5DEECE66Dull * state_ + 0xBu) & ((1ull << 48) - 1);
        return static_cast<long>(state_ >> 17);
    }

private:
    std::uint64_t state_ = 0x1234ABCD330Eull;  // lrand48's state before any seed
};
