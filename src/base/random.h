// random: the game's shared random sequence (maze generation, item layout and explosion
// particles), and a small side generator for choices kept out of it. The shared sequence yields
// exactly the C library's rand() sequence for the same seed, without the library's lock, and
// counts its draws so tests can check how many each step takes.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 2147483647;

void gameSrand(unsigned int seed);
int gameRand();
// A random fraction in [0, 1]: one draw divided by the largest draw.
double randomFraction();
// The next `count` fractions of the sequence into `out`, in order: the same values, and the same
// count of draws, as `count` calls of randomFraction, at a fraction of the cost per value.
void randomFractions(double* out, int count);
// Draws taken since start-up; only tests read it.
long gameRandCalls();

// The whole state of the sequence, so that work which must leave it untouched (the start-up
// warm-up) can put it back afterwards.
struct GameRandomState {
    std::int32_t state[31];
    int front;
    int rear;
    long calls;
};
GameRandomState saveGameRandom();
void restoreGameRandom(const GameRandomState& saved);

// A small generator apart from the shared sequence, for choices that must leave the mazes and
// item layouts of a seed as they are: the first round's corners and the computer's wrong turns.
// Each user keeps its own, so one's draws never shift another's.
class SideRandom {
public:
    explicit SideRandom(std::uint64_t seed = 0) : state_(seed) {}
    void seed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t next();
    // A fraction in [0, 1).
    double fraction();

private:
    std::uint64_t state_;
};
