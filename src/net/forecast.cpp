// forecast: the joining player's own bomb walked at once, and set right by the host's word.
#include "net/forecast.h"

#include <cmath>

#include "base/angles.h"
#include "game/bomb.h"
#include "game/tick.h"

namespace {

// At most this many passes are kept unconfirmed (about four seconds at 60 frames a second); a
// host that confirms none for longer is not answering.
constexpr std::size_t MOST_PASSES = 256;


}  // namespace

BombPose OwnBombForecast::walk(const BombPose& start, const Pass& p, const Bomb& bomb,
                               const Maze* maze) const
{
    Bomb walker = bomb;
    walker.leftHand = walker.rightHand = nullptr;
    walker.path = walker.waypoint = nullptr;
    walker.enabled = 1;
    walker.x = start.x;
    walker.z = start.z;
    walker.heading = start.heading;
    walker.motion = p.motion;
    walkBomb(&walker, maze, p.from, p.now);
    return {walker.x, walker.z, walker.heading, walker.armAngle, walker.legAngle};
}

void OwnBombForecast::confirm(const BombPose& host, std::uint32_t acted, bool steering,
                              const Bomb& bomb, const Maze* maze)
{
    // Passes the host has acted on are history.
    while (!passes_.empty() && static_cast<std::int32_t>(passes_.front().sequence - acted) <= 0)
        passes_.pop_front();
    if (!steering) {
        *this = OwnBombForecast{};
        foreseen_ = host;
        return;
    }
    BombPose next = host;
    for (const Pass& p : passes_) next = walk(next, p, bomb, maze);
    const float dx = foreseen_.x - next.x;
    const float dz = foreseen_.z - next.z;
    const double moved = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dz) * dz);
    if (!running_ || std::fabs(dx) >= FORECAST_JUMP || std::fabs(dz) >= FORECAST_JUMP) {
        // A start or a jump: shown where the forecast now says, at once.
        errorX_ = errorZ_ = errorHeading_ = 0.0f;
        lastCorrection_ = 0.0;
    } else {
        // The bomb shown stays where it was; the difference is taken up over the next passes.
        errorX_ += dx;
        errorZ_ += dz;
        errorHeading_ += angleBetween(next.heading, foreseen_.heading);
        lastCorrection_ = moved;
    }
    running_ = true;
    foreseen_ = next;
}

void OwnBombForecast::pass(std::uint32_t sequence, std::int8_t motion, int from, int now,
                           const Bomb& bomb, const Maze* maze)
{
    if (!running_ || now <= from) return;
    const Pass p{sequence, motion, from, now};
    foreseen_ = walk(foreseen_, p, bomb, maze);
    passes_.push_back(p);
    if (passes_.size() > MOST_PASSES) passes_.pop_front();
    const float keep = static_cast<float>(std::exp(-(now - from) / CORRECTION_MILLIS));
    errorX_ *= keep;
    errorZ_ *= keep;
    errorHeading_ *= keep;
}

BombPose OwnBombForecast::shown() const
{
    BombPose pose = foreseen_;
    pose.x += errorX_;
    pose.z += errorZ_;
    pose.heading += errorHeading_;
    if (pose.heading < 0.0f) pose.heading += 360.0f;
    if (pose.heading >= 360.0f) pose.heading -= 360.0f;
    return pose;
}
