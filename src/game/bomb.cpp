/*
 * Creates, resets, steers and moves the walking bombs, and settles contact between two of them.
 * initBomb allocates and fills a record, and homeBomb puts it back at its start with a full fuse,
 * emptying both hands. The control calls only set or clear bits in `motion`; each tick bombAction
 * reads those bits and the milliseconds since its last call to turn, walk and swing the limbs, and
 * blows the bomb up once its fuse is out. burnFuse shortens a lit fuse, collide pushes a bomb out
 * of another and lights the other's fuse with a held match, and setObject fills only an empty
 * hand.
 */
#include "game/bomb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "base/angles.h"
#include "base/clock.h"
#include "game/object.h"
#include "game/events.h"

namespace {

// sin of the clock in seconds times 6 pi makes three full arm and leg swings a second.
constexpr double SWING_FREQUENCY = 18.84955592153876;  // 6 pi radians per second

}  // namespace


// ---------------------------------------------------------------------------------------------
// Record, creation and controls

Bomb* initBomb(float radius, const float* color, int fuseLength, float burnTime, float homeX,
               float homeZ, float homeHeading, float walkSpeed, float turnSpeed, char robot,
               Difficulty difficulty)
{
    Bomb* bomb = new (std::nothrow) Bomb;
    if (!bomb) {
        std::fprintf(stderr, "Kablor: not enough memory for a bomb.\n");
        std::exit(1);
    }
    bomb->radius = radius;
    // Speeds come in per second but bombAction multiplies by elapsed milliseconds, so they are
    // kept per millisecond: 17.6 units a second becomes 0.0176, and 360 degrees a second becomes
    // 0.36.
    bomb->walkSpeed = static_cast<float>(walkSpeed / 1000.0);
    bomb->turnSpeed = static_cast<float>(turnSpeed / 1000.0);
    const int length = fuseLength <= MAX_FUSE ? fuseLength : MAX_FUSE;
    bomb->fuse = static_cast<float>(length);
    bomb->fullFuse = length;
    bomb->x = bomb->homeX = homeX;
    bomb->z = bomb->homeZ = homeZ;
    bomb->heading = bomb->homeHeading = homeHeading;
    // A fuse of no length is out from the start: nothing burns, so there is no rate to divide.
    bomb->burnRate = length > 0 ? burnTime / static_cast<float>(length) : 0.0f;
    // The centre stands 1.35 radii above the floor: 2.43 for a radius of 1.8.
    bomb->y = static_cast<float>(radius * 1.35);
    bomb->burning = 0;
    bomb->lastActionTime = 0;
    bomb->leftHand = nullptr;
    bomb->rightHand = nullptr;
    bomb->motion = 0;
    bomb->enabled = 1;
    bomb->visible = 1;
    bomb->armAngle = 0.0f;
    bomb->legAngle = 0.0f;
    bomb->difficulty = difficulty;
    bomb->robot = static_cast<unsigned char>(robot);
    bomb->color = {color[0], color[1], color[2], color[3]};
    bomb->path = nullptr;
    bomb->waypoint = nullptr;
    return bomb;
}

void freeBomb(Bomb* bomb)
{
    delete bomb;
}

void homeBomb(Bomb* bomb)
{
    bomb->burning = 0;
    bomb->enabled = 1;
    bomb->fuse = static_cast<float>(bomb->fullFuse);
    bomb->visible = 1;
    bomb->x = bomb->homeX;
    bomb->z = bomb->homeZ;
    bomb->heading = bomb->homeHeading;
    // Each hand is cleared before its object is destroyed, so the bomb never points at a destroyed
    // object.
    for (Object** hand : {&bomb->leftHand, &bomb->rightHand}) {
        if (*hand) {
            Object* held = *hand;
            *hand = nullptr;
            held->destroy(held);
        }
    }
}

void startWalk(Bomb* bomb, int bits)
{
    bomb->motion = static_cast<std::int8_t>(bomb->motion | bits);
}

void stopWalk(Bomb* bomb)
{
    bomb->motion = static_cast<std::int8_t>(bomb->motion & ~(MOTION_FORWARD | MOTION_BACKWARD));
}

// Turning uses the same bit setter as walking; callers pass MOTION_RIGHT or MOTION_LEFT.
void startTurn(Bomb* bomb, int bits)
{
    startWalk(bomb, bits);
}

void stopTurn(Bomb* bomb)
{
    bomb->motion = static_cast<std::int8_t>(bomb->motion & ~(MOTION_RIGHT | MOTION_LEFT));
}

void allStop(Bomb* bomb)
{
    bomb->motion = 0;
}

void disableBomb(Bomb* bomb)
{
    bomb->enabled = 0;
}

void hideBomb(Bomb* bomb)
{
    bomb->visible = 0;
}

void where(const Bomb* bomb, float* x, float* y, float* z, float* heading)
{
    *x = bomb->x;
    *y = bomb->y;
    *z = bomb->z;
    *heading = bomb->heading;
}

void placeBomb(Bomb* bomb, float x, float z)
{
    bomb->x = x;
    bomb->z = z;
}

// ---------------------------------------------------------------------------------------------
// Motion and fuse

void bombAction(Bomb* bomb)
{
    const int now = gameClock();
    const float nowSeconds = static_cast<float>(static_cast<float>(now) / 1000.0);
    const std::int8_t motion = bomb->motion;

    // Only a bomb still enabled is blown up, and blowUp disables it, so the movement below is
    // skipped from that tick on and the blast is never repeated.
    if (bomb->fuse <= 0.0f && bomb->enabled == 1) blowUp(bomb, true, BlastCause::FuseBurntOut);

    if (bomb->enabled) {
        // Milliseconds since the previous call; lastActionTime is set at the end even for a
        // disabled bomb.
        const float interval = static_cast<float>(now - bomb->lastActionTime);
        if (motion == 0) {
            bomb->armAngle = 0.0f;
            bomb->legAngle = 0.0f;
        } else {
            // Arms swing up to 45 degrees and legs up to 22 degrees the opposite way.
            const double swing = std::sin(nowSeconds * SWING_FREQUENCY);
            bomb->armAngle = static_cast<float>(45 * swing);
            bomb->legAngle = static_cast<float>(-22 * swing);
        }
        if (motion & MOTION_LEFT) {
            // Left raises the heading: at 0.36 degrees a millisecond, a 50 ms tick from 350 gives
            // 368, wrapped to 8.
            bomb->heading = bomb->heading + interval * bomb->turnSpeed;
            while (bomb->heading > 360.0) bomb->heading = static_cast<float>(bomb->heading - 360.0);
        }
        if (motion & MOTION_RIGHT) {
            bomb->heading = bomb->heading - interval * bomb->turnSpeed;
            while (bomb->heading < 0.0) bomb->heading = static_cast<float>(bomb->heading + 360.0);
        }
        const float step = bomb->walkSpeed * interval;
        // Heading 0 walks along +z and 90 along +x.
        const double radians = bomb->heading * PI / 180;
        if (motion & MOTION_FORWARD) {
            bomb->x = static_cast<float>(bomb->x + step * std::sin(radians));
            bomb->z = static_cast<float>(bomb->z + step * std::cos(radians));
        }
        if (motion & MOTION_BACKWARD) {
            bomb->x = static_cast<float>(bomb->x - step * std::sin(radians));
            bomb->z = static_cast<float>(bomb->z - step * std::cos(radians));
        }
    }
    bomb->lastActionTime = now;
}

void startFuse(Bomb* bomb)
{
    bomb->burning = 1;
    emitCue("fuse.aiff");
}

void snuffFuse(Bomb* bomb)
{
    bomb->burning = 0;
}

void burnFuse(Bomb* bomb, float dt)
{
    if (!bomb->burning) return;
    // With the default fuse (60 units over 60 seconds) burnRate is 1, so a 16 ms tick takes 0.016
    // units.
    const float elapsedSeconds = static_cast<float>(dt / 1000.0);
    bomb->fuse = bomb->fuse - elapsedSeconds * bomb->burnRate;
}

// ---------------------------------------------------------------------------------------------
// Contact between bombs and the objects in the hands

void getCollisionRegion(const Bomb* bomb, float* x, float* y, float* z, float* radius)
{
    *x = bomb->x;
    *y = bomb->y;
    *z = bomb->z;
    *radius = static_cast<float>(bomb->radius * 1.33);
}

int collide(Bomb* bomb, float ox, float oz, float r, int mode, Bomb* other)
{
    // Contact distance is the other's radius plus this bomb's contact radius of 1.33 radii, as in
    // getCollisionRegion.
    const float limit = static_cast<float>(r + 1.33 * bomb->radius);
    const float dz = bomb->z - oz;
    const float dx = bomb->x - ox;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dz * dz + dx * dx)));
    if (!(d < limit)) return 0;

    // A match in the right hand lights the other bomb's fuse at the first touch, in every mode,
    // and is used up.
    if (bomb->rightHand && bomb->rightHand->type == MATCH) {
        startFuse(other);
        Object* match = bomb->rightHand;
        bomb->rightHand = nullptr;
        match->destroy(match);
    }
    // Mode 0 only reports contact; mode 1 moves this bomb by half the overlap, any other mode by
    // all of it.
    if (mode == 0) return 1;

    float overlap = limit - d;
    if (mode == 1) overlap = overlap * 0.5f;
    float cx;
    float cz;
    if (d > 0.0f) {
        // Absolute direction parts; the comparisons below give the sign, away from the other
        // centre. Bomb at (0,0), other at (3,0), limit 4: overlap 1, cx 1, so x goes to -1, or
        // -0.5 in mode 1.
        cx = std::fabs((ox - bomb->x) / d);
        cz = std::fabs((oz - bomb->z) / d);
    } else {
        // Both centres on one point give no direction: the two bombs part along x, the one
        // first in memory towards -x, the other towards +x.
        cx = 1.0f;
        cz = 0.0f;
        if (std::less<Bomb*>()(bomb, other)) ox = bomb->x + 1.0f;
    }
    if (bomb->x < ox) bomb->x = bomb->x - overlap * cx;
    else bomb->x = bomb->x + overlap * cx;
    if (bomb->z < oz) bomb->z = bomb->z - overlap * cz;
    else bomb->z = bomb->z + overlap * cz;
    return 1;
}

Object* getObject(const Bomb* bomb, char slot)
{
    // Slot 1 is the left hand, slot 2 the right; any other slot gives null.
    if (slot == 1) return bomb->leftHand;
    if (slot == 2) return bomb->rightHand;
    return nullptr;
}

void setObject(Bomb* bomb, Object* obj, char slot)
{
    if (slot == 1 && !bomb->leftHand) {
        bomb->leftHand = obj;
        emitPickup({playerOf(bomb), obj->type});
    } else if (slot == 2 && !bomb->rightHand) {
        // The match cue plays only when the right hand is empty and takes the object.
        emitCue("match.aiff");
        bomb->rightHand = obj;
        emitPickup({playerOf(bomb), obj->type});
    } else if (obj->destroy) {
        // A full hand refuses the object; it has already left the maze, so it leaves play.
        obj->destroy(obj);
    }
}

void useBombObject(Bomb* bomb)
{
    // Only the left hand's object is used here; the right hand's match acts through collide.
    if (bomb->leftHand && bomb->leftHand->use) bomb->leftHand->use(bomb->leftHand);
}
