// forecast: the joining player's own bomb as the joining side foresees it, so that it walks at
// once from the player's own held keys instead of a round trip later. Each pass of the main loop
// walks it with the game's own motion and walls (game/tick.h walkBomb) and keeps the input that
// pass sent. Each update of the host's says where the bomb stood after the latest input the host
// had acted on: the forecast starts again from there and walks the inputs the host had not yet
// seen once more. What that changes is a correction; the bomb shown takes it up smoothly (a
// jump between rounds is taken at once). Knows no ENet and no messages' bytes: the joining side
// (join.h) feeds it.
#pragma once

#include <cstdint>
#include <deque>

struct Bomb;
struct Maze;

// Where a bomb stands and faces, and its limbs' swing.
struct BombPose {
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    float armAngle = 0.0f, legAngle = 0.0f;
};

// A correction is taken up by this fraction every CORRECTION_MILLIS (about 90 percent in a
// tenth of a second).
constexpr double CORRECTION_MILLIS = 45.0;
// Farther than this is a jump (a round's start, a bomb sent home), taken at once.
constexpr float FORECAST_JUMP = 10.0f;

class OwnBombForecast {
public:
    // Whether the forecast runs: the host lets this player steer the bomb, it can walk and the
    // game is in play. Otherwise the bomb shown is the host's.
    bool running() const { return running_; }

    // The host's word: the bomb after the input numbered `acted` (the latest the host had acted
    // on) and whether the player steers it now (`steering`: seated, in play, the bomb intact).
    // `bomb` gives the bomb's size and speeds, `maze` the walls.
    void confirm(const BombPose& host, std::uint32_t acted, bool steering, const Bomb& bomb,
                 const Maze* maze);
    // One pass from game clock `from` to `now`, the input numbered `sequence` sent with `motion`
    // held (the bomb's motion bits): the bomb walks, and what is left of a correction shrinks.
    void pass(std::uint32_t sequence, std::int8_t motion, int from, int now, const Bomb& bomb,
              const Maze* maze);

    // The bomb as shown: the forecast, less what is left of the latest corrections.
    BombPose shown() const;
    // The forecast alone.
    const BombPose& foreseen() const { return foreseen_; }
    // The latest correction's size (the distance the forecast moved when the host's word came).
    double lastCorrection() const { return lastCorrection_; }
    // Passes kept that the host has not confirmed.
    std::size_t unconfirmed() const { return passes_.size(); }
    void reset() { *this = OwnBombForecast{}; }

private:
    struct Pass {
        std::uint32_t sequence;
        std::int8_t motion;
        int from, now;
    };
    BombPose walk(const BombPose& start, const Pass& p, const Bomb& bomb, const Maze* maze) const;

    bool running_ = false;
    BombPose foreseen_;
    float errorX_ = 0.0f, errorZ_ = 0.0f, errorHeading_ = 0.0f;  // shown minus foreseen
    double lastCorrection_ = 0.0;
    std::deque<Pass> passes_;
};
